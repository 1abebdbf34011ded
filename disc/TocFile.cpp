// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "TocFile.h"

#include "ImageFiles.h"
#include "SheetText.h"
#include "TrackLayout.h"

#include <map>
#include <vector>

namespace rivo {

namespace {

// Turns a cdrdao table into the tracks of a disc. Tokens first cuts the text into words with their
// line numbers. TocReader then takes one keyword at a time, and the keyword's handler takes its
// own arguments from the shared cursor at_ and adds what it reads to the disc or the last track. A
// handler returns an empty string for success, or the problem, which ends the reading. Once the
// words run out, read() splits each track's parts at the end of its pregap and hands the tracks to
// LayOutDisc for their positions.
constexpr std::int64_t SamplesPerSector = 588;
constexpr std::int64_t SubChannelBytes = 96;
constexpr int MaxBraceDepth = 16;
// A table of 99 tracks with CD-TEXT in 8 languages has some thousands of
// words.
constexpr std::size_t MaxTokens = 100000;

// `quoted` keeps a string apart from a keyword or brace with the same text: a title "}" must not
// close a block.
struct Token {
    std::string text;
    bool quoted = false;
    int line = 0;
};

// The table's words: quoted strings, braces and commas on their own, "//"
// comments left out. nullopt with the problem: a string left open, or more
// words than any table holds.
std::optional<std::vector<Token>> Tokens(std::string_view table, std::string& problem)
{
    std::vector<Token> tokens;
    int line = 1;
    std::size_t at = 0;
    while (at < table.size()) {
        if (tokens.size() > MaxTokens) {
            problem = "line " + std::to_string(line) + ": the table has more words than any table";
            return std::nullopt;
        }
        const char c = table[at];
        if (c == '\n') {
            ++line;
            ++at;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            ++at;
        } else if (c == '/' && at + 1 < table.size() && table[at + 1] == '/') {
            while (at < table.size() && table[at] != '\n')
                ++at;
        } else if (c == '"') {
            std::string_view rest = table.substr(at);
            const std::size_t before = rest.size();
            std::optional<std::string> word = NextWord(rest);
            // NextWord reads across line ends, so a string holding one is refused here. That also
            // keeps `line` right, as only the newline branch above counts lines.
            if (!word || word->find('\n') != std::string::npos) {
                problem = "line " + std::to_string(line) + ": a string is not closed on its line";
                return std::nullopt;
            }
            tokens.push_back({std::move(*word), true, line});
            at += before - rest.size();
        } else if (c == '{' || c == '}' || c == ',') {
            tokens.push_back({std::string(1, c), false, line});
            ++at;
        } else {
            const std::size_t start = at;
            // A single slash stays in the word and only a double one ends it, so MODE1//x gives
            // the word MODE1 and a comment.
            while (at < table.size() && std::string_view(" \t\r\n\f\v{},\"").find(table[at]) == std::string_view::npos &&
                   !(table[at] == '/' && at + 1 < table.size() && table[at + 1] == '/'))
                ++at;
            tokens.push_back({std::string(table.substr(start, at - start)), false, line});
        }
    }
    return tokens;
}

struct TocMode {
    std::string_view word;
    TrackKind kind;
    int sectorBytes;
};

// Bytes per stored sector without sub-channel. For MODE0 and MODE2_FORM2 UserDataOffset finds no
// 2048-byte user data at these sizes and gives -1.
constexpr TocMode TocModes[] = {
    {"AUDIO", TrackKind::Audio, 2352},       {"MODE1", TrackKind::Mode1, 2048},
    {"MODE1_RAW", TrackKind::Mode1, 2352},   {"MODE2", TrackKind::Mode2, 2336},
    {"MODE2_FORM1", TrackKind::Mode2, 2048}, {"MODE2_FORM2", TrackKind::Mode2, 2324},
    {"MODE2_FORM_MIX", TrackKind::Mode2, 2336}, {"MODE2_RAW", TrackKind::Mode2, 2352},
    {"MODE0", TrackKind::Mode1, 2336},
};

// The parts stay here, apart from sheet.track.pieces, until the table is read, because a START may
// come after the FILE that holds the pregap. read() then moves over only what follows the pregap.
struct TocTrack {
    SheetTrack sheet;
    std::vector<TrackPiece> pieces; // from the track's start, pregap first
    std::optional<std::int64_t> pregapEnd; // where START put INDEX 01
    std::int64_t pregapSilence = 0;        // the part of it a PREGAP asked for
};

// Reads one table only: the cursor, the tracks and disc_ are not reset, and read() moves disc_ out
// at the end. tokens_ must not change once reading has begun, as handlers hold pointers into it.
class TocReader {
public:
    explicit TocReader(std::string folder) : folder_(std::move(folder)) {}

    DiscTableRead read(std::string_view table)
    {
        std::string problem;
        std::optional<std::vector<Token>> tokens = Tokens(table, problem);
        if (!tokens)
            return {std::nullopt, problem};
        tokens_ = std::move(*tokens);
        while (at_ < tokens_.size()) {
            const Token& keyword = tokens_[at_++];
            // Set before the handler runs, since track() copies it into the new track for problems
            // found only at layout.
            where_ = "line " + std::to_string(keyword.line) + " (" + KeptText(keyword.text.substr(0, 32)) + ")";
            if (const std::string problem = statement(keyword); !problem.empty())
                return {std::nullopt, where_ + ": " + problem};
        }
        where_ = "its end";
        if (tracks_.empty())
            return {std::nullopt, "its end, without a whole track"};
        std::vector<SheetTrack> laidOut;
        for (TocTrack& track : tracks_) {
            // Counts down over the parts from the front. With one part of 1000 sectors of 2352
            // bytes and START 00:02:00, 150 sectors are skipped: the part keeps 850 and its offset
            // grows by 352800 bytes.
            std::int64_t pregap = track.pregapEnd.value_or(0);
            DiscTrack& out = track.sheet.track;
            out.pregap = pregap;
            for (TrackPiece piece : track.pieces) {
                const std::int64_t skipped = std::min(pregap, piece.sectors);
                pregap -= skipped;
                piece.sectors -= skipped;
                // Silence has file -1 and no place in a file to move.
                if (piece.file >= 0)
                    piece.offset += skipped * out.sectorBytes;
                if (piece.sectors > 0)
                    out.pieces.push_back(piece);
            }
            // Reached when START lies at the end of all the parts, and by a last TRACK without
            // parts, which no following TRACK has checked.
            if (pregap > 0 || out.pieces.empty())
                return {std::nullopt, track.sheet.where + ": the track holds no sectors after its START"};
            // Only silence from a PREGAP is taken off, up to 150 sectors; a pregap marked by START
            // counts in full. A first track with PREGAP 00:02:00 thus gets pregap 0 and starts at
            // block 0, one with 00:03:00 keeps 75.
            if (&track == &tracks_.front())
                out.pregap -= std::min(track.pregapSilence, FirstPregapSectors);
            laidOut.push_back(std::move(track.sheet));
        }
        return LayOutDisc(std::move(laidOut), std::move(disc_));
    }

private:
    // Both give nullptr at the end of the table, and take() then leaves the cursor where it is, so
    // handlers test the pointer instead of the position.
    [[nodiscard]] const Token* peek() const { return at_ < tokens_.size() ? &tokens_[at_] : nullptr; }
    const Token* take() { return at_ < tokens_.size() ? &tokens_[at_++] : nullptr; }

    // The pointer holds until track() appends to tracks_, which may move the elements.
    [[nodiscard]] TocTrack* current() { return tracks_.empty() ? nullptr : &tracks_.back(); }

    // A length or position: mm:ss:ff, or a number of samples (bytes, where
    // `numberIsBytes`), as sectors of `sectorBytes`; a time of samples
    // rounds up to whole sectors.
    std::optional<std::int64_t> sectorsOf(const Token* token, int sectorBytes, bool numberIsBytes)
    {
        // A null token is accepted so that callers can pass take() straight in; a table that ends
        // too early then reads as a bad length.
        if (!token || token->quoted)
            return std::nullopt;
        if (token->text.find(':') != std::string::npos)
            return SectorsOfTime(token->text);
        const std::optional<std::int64_t> number = DecimalNumber(token->text);
        if (!number)
            return std::nullopt;
        // Rounds up, so 2049 bytes in sectors of 2048 make 2 sectors, as 589 samples do below.
        if (numberIsBytes)
            return (*number + sectorBytes - 1) / sectorBytes;
        return (*number + SamplesPerSector - 1) / SamplesPerSector;
    }

    // Tells an optional length from the next keyword without taking it. A colon is enough: a bad
    // time such as 00:99:00 counts as a time here and is then refused by sectorsOf, not mistaken
    // for a keyword.
    [[nodiscard]] bool nextIsTime() const
    {
        const Token* token = peek();
        return token && !token->quoted && (token->text.find(':') != std::string::npos || DecimalNumber(token->text));
    }

    // Runs one keyword, already taken, and takes its arguments. Keywords that can stand before the
    // first TRACK are handled first; below the test for a current track, `track` is never null.
    std::string statement(const Token& keyword)
    {
        if (keyword.quoted)
            return "a string where a keyword belongs";
        const std::string& word = keyword.text;
        if (EqualIgnoringAsciiCase(word, "CD_DA") || EqualIgnoringAsciiCase(word, "CD_ROM") || EqualIgnoringAsciiCase(word, "CD_ROM_XA") || EqualIgnoringAsciiCase(word, "CD_I"))
            return tracks_.empty() ? "" : "the disc's type comes before its tracks";
        if (EqualIgnoringAsciiCase(word, "CATALOG")) {
            const Token* number = take();
            if (!number || !number->quoted)
                return "a CATALOG is a quoted number";
            disc_.catalog = KeptText(number->text);
            return "";
        }
        // Before the first TRACK the block belongs to the disc, which cdText sees as a null track;
        // later it belongs to the last track.
        if (EqualIgnoringAsciiCase(word, "CD_TEXT"))
            return cdText(current() ? &current()->sheet.track : nullptr);
        if (EqualIgnoringAsciiCase(word, "TRACK"))
            return track();
        TocTrack* track = current();
        if (!track)
            return "no cdrdao table keyword before a TRACK";
        if (EqualIgnoringAsciiCase(word, "NO")) {
            const Token* what = take();
            return what && (EqualIgnoringAsciiCase(what->text, "COPY") || EqualIgnoringAsciiCase(what->text, "PRE_EMPHASIS")) ? "" : "NO is followed by COPY or PRE_EMPHASIS";
        }
        if (EqualIgnoringAsciiCase(word, "COPY") || EqualIgnoringAsciiCase(word, "PRE_EMPHASIS") || EqualIgnoringAsciiCase(word, "TWO_CHANNEL_AUDIO") ||
            EqualIgnoringAsciiCase(word, "FOUR_CHANNEL_AUDIO"))
            return "";
        if (EqualIgnoringAsciiCase(word, "ISRC")) {
            const Token* code = take();
            if (!code || !code->quoted)
                return "an ISRC is a quoted code";
            track->sheet.track.isrc = KeptText(code->text);
            return "";
        }
        const int sectorBytes = track->sheet.track.sectorBytes;
        if (EqualIgnoringAsciiCase(word, "SILENCE") || EqualIgnoringAsciiCase(word, "ZERO")) {
            // At most two words that are neither strings nor times are passed over, so in ZERO
            // AUDIO RW 00:02:00 the cursor reaches the length.
            if (EqualIgnoringAsciiCase(word, "ZERO")) {
                // An optional data mode and sub-channel mode.
                for (int word = 0; word < 2 && peek() && !peek()->quoted && !nextIsTime(); ++word)
                    ++at_;
            }
            const std::optional<std::int64_t> sectors = sectorsOf(take(), sectorBytes, false);
            if (!sectors)
                return "a length is mm:ss:ff or a number of samples";
            // File -1 marks a part that is silence, with no bytes stored for it.
            return add(*track, {*sectors, -1, 0});
        }
        if (EqualIgnoringAsciiCase(word, "PREGAP")) {
            const std::optional<std::int64_t> sectors = sectorsOf(take(), sectorBytes, false);
            if (!sectors)
                return "a length is mm:ss:ff or a number of samples";
            // Testing pregapEnd as well catches a START or a zero-length PREGAP before this one,
            // neither of which leaves a part behind.
            if (!track->pieces.empty() || track->pregapEnd)
                return "a PREGAP comes first in its track";
            // The silence is also added as a part, so read() skips exactly this much again.
            // pregapSilence remembers that it came from a PREGAP, which matters for the first
            // track.
            track->pregapEnd = *sectors;
            track->pregapSilence = *sectors;
            return add(*track, {*sectors, -1, 0});
        }
        if (EqualIgnoringAsciiCase(word, "START")) {
            if (track->pregapEnd)
                return "a track has one START or PREGAP";
            // START counts from the track's own beginning, so it is measured against the parts
            // read up to now.
            std::int64_t sofar = 0;
            for (const TrackPiece& piece : track->pieces)
                sofar += piece.sectors;
            if (nextIsTime()) {
                const std::optional<std::int64_t> sectors = sectorsOf(take(), sectorBytes, false);
                if (!sectors || *sectors > sofar)
                    return "START lies inside what the track holds before it";
                track->pregapEnd = *sectors;
            } else {
                // A bare START puts INDEX 01 after everything the track holds so far.
                track->pregapEnd = sofar;
            }
            return "";
        }
        if (EqualIgnoringAsciiCase(word, "INDEX")) {
            // The position is checked for its form but not kept.
            return sectorsOf(take(), sectorBytes, false) ? "" : "an INDEX is mm:ss:ff";
        }
        if (EqualIgnoringAsciiCase(word, "FILE") || EqualIgnoringAsciiCase(word, "AUDIOFILE") || EqualIgnoringAsciiCase(word, "DATAFILE"))
            return file(*track, EqualIgnoringAsciiCase(word, "DATAFILE"));
        if (EqualIgnoringAsciiCase(word, "FIFO"))
            return "a FIFO is not read";
        return "no cdrdao table keyword";
    }

    std::string track()
    {
        if (tracks_.size() >= std::size_t(MaxTracks))
            return "a disc holds at most 99 tracks";
        // Each new TRACK checks the one before it; the last one is checked by read().
        if (TocTrack* last = current(); last && last->pieces.empty())
            return "the track before holds nothing";
        const Token* modeText = take();
        const TocMode* mode = nullptr;
        for (const TocMode& known : TocModes)
            if (modeText && !modeText->quoted && EqualIgnoringAsciiCase(modeText->text, known.word))
                mode = &known;
        // Also reached when the table ends after TRACK, as a null modeText matches no mode.
        if (!mode)
            return "a track is AUDIO, MODE1, MODE1_RAW, MODE2, MODE2_FORM1, MODE2_FORM2, MODE2_FORM_MIX or MODE2_RAW";
        int sectorBytes = mode->sectorBytes;
        if (const Token* sub = peek(); sub && !sub->quoted && (EqualIgnoringAsciiCase(sub->text, "RW") || EqualIgnoringAsciiCase(sub->text, "RW_RAW"))) {
            ++at_;
            // The sub-channel is stored with each sector, so AUDIO RW has 2352 + 96 = 2448 bytes,
            // and file offsets step by that.
            sectorBytes += SubChannelBytes;
        }
        TocTrack track;
        track.sheet.where = where_;
        track.sheet.track.number = static_cast<int>(tracks_.size()) + 1;
        track.sheet.track.kind = mode->kind;
        track.sheet.track.sectorBytes = sectorBytes;
        tracks_.push_back(std::move(track));
        return "";
    }

    // TITLE and PERFORMER of the first language block; everything else of
    // the block, braces matched, let be.
    std::string cdText(DiscTrack* track)
    {
        const Token* open = take();
        if (!open || open->text != "{" || open->quoted)
            return "CD_TEXT is followed by a block in braces";
        // The opening brace is already taken: depth 1 is inside CD_TEXT, depth 2 inside a
        // language's block.
        int depth = 1;
        bool firstLanguage = false;
        int languages = 0;
        while (depth > 0) {
            const Token* token = take();
            if (!token)
                return "the CD_TEXT block is not closed";
            // Strings are skipped before the tests below, so a brace or keyword within a text
            // changes nothing.
            if (token->quoted)
                continue;
            if (token->text == "{") {
                if (++depth > MaxBraceDepth)
                    return "the CD_TEXT block nests too deep";
            } else if (token->text == "}") {
                --depth;
                if (depth == 1)
                    firstLanguage = false;
            } else if (depth == 1 && EqualIgnoringAsciiCase(token->text, "LANGUAGE")) {
                // True for the first LANGUAGE only; its closing brace clears it again. Other
                // blocks at this depth never set it, so their words are not taken for titles.
                firstLanguage = languages++ == 0;
            } else if (depth == 2 && firstLanguage && (EqualIgnoringAsciiCase(token->text, "TITLE") || EqualIgnoringAsciiCase(token->text, "PERFORMER"))) {
                const bool title = EqualIgnoringAsciiCase(token->text, "TITLE");
                // A value that is no string is left for the loop, which matches its braces.
                if (const Token* value = peek(); value && value->quoted) {
                    ++at_;
                    std::string& into = track ? (title ? track->title : track->performer) : (title ? disc_.title : disc_.performer);
                    into = KeptText(value->text);
                }
            }
        }
        return "";
    }

    std::string file(TocTrack& track, bool dataFile)
    {
        const Token* name = take();
        if (!name || !name->quoted)
            return "the file's name is quoted";
        const std::optional<std::string> path = FindNamedFile(folder_, name->text);
        if (!path)
            return Quoted(name->text) + " is missing";
        const std::optional<std::int64_t> bytes = RegularFileBytes(*path);
        if (!bytes)
            return Quoted(name->text) + " is no regular file";
        int file = -1;
        // A file named again keeps its first index, so its nextData_ entry carries on and the
        // limit below counts different files.
        for (std::size_t i = 0; i < disc_.files.size(); ++i)
            if (disc_.files[i] == *path)
                file = static_cast<int>(i);
        if (file < 0) {
            if (disc_.files.size() >= std::size_t(MaxTracks))
                return "a table names at most 99 files";
            file = static_cast<int>(disc_.files.size());
            disc_.files.push_back(*path);
        }
        const int sectorBytes = track.sheet.track.sectorBytes;
        std::optional<std::int64_t> offset;
        // The offset is one word with its sign, as in #2048; a lone # has no digits and is
        // refused.
        if (const Token* hash = peek(); hash && !hash->quoted && hash->text.starts_with('#')) {
            ++at_;
            offset = DecimalNumber(std::string_view(hash->text).substr(1));
            if (!offset)
                return "#offset is a number of bytes";
        }
        std::int64_t at = 0;
        if (dataFile) {
            // Without an offset the part goes on where the last part from this file ended, or at 0
            // for a file not used before.
            at = offset.value_or(nextData_[file]);
        } else {
            const std::optional<std::int64_t> start = sectorsOfStart(take(), sectorBytes);
            if (!start)
                return "a FILE names its start as mm:ss:ff or a number of samples";
            // The start counts from the offset: #100 00:01:00 in an AUDIO track without
            // sub-channel begins at 100 + 75 * 2352 = 176500.
            at = offset.value_or(0) + *start;
        }
        std::optional<std::int64_t> sectors;
        if (nextIsTime()) {
            sectors = sectorsOf(take(), sectorBytes, dataFile);
            if (!sectors)
                return "a length is mm:ss:ff or a number";
        } else if (at <= *bytes) {
            // A short last sector counts as a whole one: 5000 bytes in sectors of 2048 give 3. A
            // start past the file's end leaves `sectors` empty, for the test below to refuse.
            sectors = (*bytes - at + sectorBytes - 1) / sectorBytes;
        }
        // Every stored sector starts inside the file.
        if (!sectors || at > *bytes || (*sectors > 0 && at + (*sectors - 1) * sectorBytes >= *bytes))
            return "the part of " + Quoted(name->text) + " lies past its end";
        // Advances by whole sectors, so after a short last sector it lies past the file's end, and
        // another DATAFILE without an offset is refused.
        nextData_[file] = at + *sectors * sectorBytes;
        return add(track, {*sectors, file, at});
    }

    // A FILE's start: mm:ss:ff as sectors, or samples, in bytes.
    std::optional<std::int64_t> sectorsOfStart(const Token* token, int sectorBytes)
    {
        // A time is scaled by the track's stored sector size, sub-channel included, while a sample
        // is always 4 bytes: 588 samples make 2352 bytes, the same as 00:00:01 in plain AUDIO.
        if (!token || token->quoted)
            return std::nullopt;
        if (token->text.find(':') != std::string::npos) {
            const std::optional<std::int64_t> sectors = SectorsOfTime(token->text);
            return sectors ? std::optional(*sectors * sectorBytes) : std::nullopt;
        }
        const std::optional<std::int64_t> samples = DecimalNumber(token->text);
        return samples ? std::optional(*samples * 4) : std::nullopt;
    }

    // Each part of a track comes in through here, which keeps the track's sum within
    // MaxDiscSectors.
    std::string add(TocTrack& track, TrackPiece piece)
    {
        if (track.pieces.size() >= 1000)
            return "a track is made of at most 1000 parts";
        std::int64_t sofar = piece.sectors;
        for (const TrackPiece& held : track.pieces)
            sofar += held.sectors;
        if (sofar > MaxDiscSectors)
            return "the track would be longer than any disc";
        // Empty parts are dropped, so an empty `pieces` means that the track holds no sectors;
        // track() and PREGAP rely on this.
        if (piece.sectors > 0)
            track.pieces.push_back(piece);
        return "";
    }

    std::string folder_;
    std::string where_;
    std::vector<Token> tokens_;
    // Index of the next word not yet taken.
    std::size_t at_ = 0;
    // Gathers the files, catalog and disc texts; LayOutDisc adds the tracks.
    DiscTable disc_;
    std::vector<TocTrack> tracks_;
    // By index in disc_.files, the byte where the next DATAFILE without an offset starts.
    std::map<int, std::int64_t> nextData_;
};

} // namespace

DiscTableRead ReadTocFile(std::string_view table, const std::string& folder)
{
    return TocReader(folder).read(table);
}

} // namespace rivo
