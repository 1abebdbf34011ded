// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "CueSheet.h"

#include "ImageFiles.h"
#include "SheetText.h"
#include "TrackLayout.h"
#include "WaveFile.h"

#include <algorithm>
#include <vector>

namespace rivo {

namespace {

// A file the sheet names, narrowed to the bytes that hold sectors: all of a BINARY or MOTOROLA
// file, only the sample data of a WAVE file.
struct CueFile {
    int file = 0;                // index in the disc's files
    std::int64_t dataOffset = 0; // where the sectors start in it
    std::int64_t dataBytes = 0;  // how many bytes of sectors it holds
};

// An INDEX line. Its time counts from the start of the file named last before it, so a place is a
// file and a sector together; `where` lets finish() blame this line once the whole sheet has been
// read.
struct CueIndex {
    int number = 0;
    int file = 0; // index in the sheet's files
    std::int64_t sector = 0;
    std::string where;
};

// A track as its lines give it. PREGAP and POSTGAP are lengths that take nothing from the files,
// so they are kept apart from the indexes, which are places in the files.
struct CueTrack {
    SheetTrack sheet;
    std::vector<CueIndex> indexes;
    std::int64_t unstoredPregap = 0;
    std::int64_t postgap = 0;
};

struct TrackMode {
    std::string_view word;
    TrackKind kind;
    int sectorBytes;
};

// The sector size decides how far a track moves through its file: 10 sectors of MODE1/2048 take
// 20,480 bytes, 10 of AUDIO 23,520.
constexpr TrackMode TrackModes[] = {
    {"AUDIO", TrackKind::Audio, 2352},      {"MODE1/2048", TrackKind::Mode1, 2048},
    {"MODE1/2352", TrackKind::Mode1, 2352}, {"MODE2/2048", TrackKind::Mode2, 2048},
    {"MODE2/2336", TrackKind::Mode2, 2336}, {"MODE2/2352", TrackKind::Mode2, 2352},
    {"CDI/2336", TrackKind::Mode2, 2336},   {"CDI/2352", TrackKind::Mode2, 2352},
};

// A place in the sheet's files taken end to end.
bool Before(int fileA, std::int64_t sectorA, int fileB, std::int64_t sectorB)
{
    // A later file lies further on whatever its sector: file 0, sector 500 comes before file 1,
    // sector 0. Equal places are not before each other, so two indexes may share one.
    return fileA < fileB || (fileA == fileB && sectorA < sectorB);
}

// Reads a sheet in two passes. The line methods check each line and collect files, tracks and
// indexes; finish() then turns the indexes into pieces of the files, since a track's end is known
// only from the index of the next one. A reader serves one sheet: nothing resets what it
// collected, and finish() moves the table out.
class CueReader {
public:
    explicit CueReader(std::string folder) : folder_(std::move(folder)) {}

    // Stops at the first line with a problem and gives no table then, only the message with that
    // line's number and keyword.
    DiscTableRead read(std::string_view sheet)
    {
        // A UTF-8 byte order mark would otherwise become part of the first keyword, which would
        // then match none.
        if (sheet.starts_with("\xEF\xBB\xBF"))
            sheet.remove_prefix(3);
        int lineNumber = 0;
        while (!sheet.empty()) {
            const std::size_t end = sheet.find('\n');
            const std::string_view line = sheet.substr(0, end);
            sheet.remove_prefix(end == std::string_view::npos ? sheet.size() : end + 1);
            // Blank lines are counted too, so the number in a message is the one an editor shows.
            ++lineNumber;
            std::string_view rest = Trimmed(line, SheetBlanks);
            if (rest.empty())
                continue;
            std::string_view keywordText = rest.substr(0, rest.find_first_of(" \t"));
            // Cut to 32 characters to keep messages short. The known keywords are all shorter, so
            // a cut word still matches none of them.
            const std::string keyword(keywordText.substr(0, std::min<std::size_t>(keywordText.size(), 32)));
            rest.remove_prefix(keywordText.size());
            where_ = "line " + std::to_string(lineNumber) + " (" + keyword + ")";
            if (const std::string problem = readLine(keyword, rest); !problem.empty())
                return {std::nullopt, where_ + ": " + problem};
        }
        where_ = "its end";
        return finish();
    }

private:
    // Gives "" when the line is accepted, else what is wrong with it; read() puts the place in
    // front.
    std::string readLine(std::string_view keyword, std::string_view rest)
    {
        if (EqualIgnoringAsciiCase(keyword, "REM")) {
            // Only REM SESSION means something here; any other remark is passed over.
            std::optional<std::string> what = NextWord(rest);
            if (what && EqualIgnoringAsciiCase(*what, "SESSION")) {
                const std::int64_t session = DecimalNumber(NextWord(rest).value_or("")).value_or(0);
                // A missing or unreadable number became 0 and is refused here. A number may repeat
                // or skip ahead, but not go back.
                if (session < 1 || session > MaxTracks || session < session_)
                    return "a session is numbered 1 to 99, in order";
                session_ = static_cast<int>(session);
            }
            return "";
        }
        if (EqualIgnoringAsciiCase(keyword, "FILE"))
            return file(rest);
        if (EqualIgnoringAsciiCase(keyword, "TRACK"))
            return track(rest);
        if (EqualIgnoringAsciiCase(keyword, "INDEX"))
            return index(rest);
        if (EqualIgnoringAsciiCase(keyword, "PREGAP") || EqualIgnoringAsciiCase(keyword, "POSTGAP")) {
            const bool pregap = EqualIgnoringAsciiCase(keyword, "PREGAP");
            // A time becomes sectors, 75 to the second: 00:02:00 is 150. A missing or malformed
            // one becomes -1.
            const std::int64_t sectors = SectorsOfTime(NextWord(rest).value_or("")).value_or(-1);
            if (sectors < 0)
                return "a time is mm:ss:ff";
            if (tracks_.empty())
                return "it belongs to a TRACK";
            CueTrack& track = tracks_.back();
            // INDEX 00 may already be there, as a track can have both a stored and an unstored
            // part of its pregap.
            if (pregap && std::any_of(track.indexes.begin(), track.indexes.end(), [](const CueIndex& i) { return i.number > 0; }))
                return "a PREGAP comes before the track's INDEX 01";
            (pregap ? track.unstoredPregap : track.postgap) = sectors;
            return "";
        }
        if (EqualIgnoringAsciiCase(keyword, "TITLE") || EqualIgnoringAsciiCase(keyword, "PERFORMER")) {
            std::string_view value = Trimmed(rest, SheetBlanks);
            std::string text;
            // A quoted text ends at its closing quote; if that is missing, the text is still
            // taken, as a title is not needed to find the tracks. Without quotes the rest of the
            // line is the text, blanks inside it included.
            if (value.starts_with('"')) {
                if (const std::optional<std::string> quoted = NextWord(value))
                    text = *quoted;
                else
                    text = std::string(value.substr(1));
            } else {
                text = std::string(value);
            }
            const bool title = EqualIgnoringAsciiCase(keyword, "TITLE");
            // Before the first TRACK the text describes the disc, after it the latest track.
            if (tracks_.empty())
                (title ? disc_.title : disc_.performer) = KeptText(text);
            else
                (title ? tracks_.back().sheet.track.title : tracks_.back().sheet.track.performer) = KeptText(text);
            return "";
        }
        if (EqualIgnoringAsciiCase(keyword, "CATALOG")) {
            if (const std::optional<std::string> number = NextWord(rest))
                disc_.catalog = KeptText(*number);
            return "";
        }
        if (EqualIgnoringAsciiCase(keyword, "ISRC")) {
            if (tracks_.empty())
                return "it belongs to a TRACK";
            if (const std::optional<std::string> code = NextWord(rest))
                tracks_.back().sheet.track.isrc = KeptText(*code);
            return "";
        }
        if (EqualIgnoringAsciiCase(keyword, "FLAGS")) {
            if (tracks_.empty())
                return "it belongs to a TRACK";
            // The flags are accepted but not kept; only the line's place is checked.
            return "";
        }
        if (EqualIgnoringAsciiCase(keyword, "SONGWRITER") || EqualIgnoringAsciiCase(keyword, "CDTEXTFILE") || EqualIgnoringAsciiCase(keyword, "ARRANGER") ||
            EqualIgnoringAsciiCase(keyword, "COMPOSER") || EqualIgnoringAsciiCase(keyword, "MESSAGE") || EqualIgnoringAsciiCase(keyword, "UPC_EAN"))
            return "";
        // An unknown keyword refuses the whole sheet.
        return "no cue sheet keyword";
    }

    // Adds a file only after finding it on disk and measuring its sectors, so finish() needs no
    // file access of its own.
    std::string file(std::string_view rest)
    {
        rest = Trimmed(rest, SheetBlanks);
        std::string name;
        std::string type;
        if (rest.starts_with('"')) {
            const std::optional<std::string> quoted = NextWord(rest);
            if (!quoted)
                return "the file's name has no closing quote";
            name = *quoted;
            type = NextWord(rest).value_or("");
        } else {
            // Without quotes the last word is the type and all before it the name: My Disc.bin
            // BINARY gives "My Disc.bin" and "BINARY". The trim above keeps a trailing blank from
            // being taken for that last gap.
            const std::size_t last = rest.find_last_of(" \t");
            if (last == std::string_view::npos)
                return "a FILE line names a file and its type";
            name = std::string(Trimmed(rest.substr(0, last), SheetBlanks));
            type = std::string(rest.substr(last + 1));
        }
        if (name.empty())
            return "a FILE line names a file and its type";
        if (files_.size() >= std::size_t(MaxTracks))
            return "a sheet names at most 99 files";
        const bool wave = EqualIgnoringAsciiCase(type, "WAVE");
        if (!wave && !EqualIgnoringAsciiCase(type, "BINARY") && !EqualIgnoringAsciiCase(type, "MOTOROLA"))
            return "only BINARY, MOTOROLA and WAVE files are read, not " + KeptText(type);
        const std::optional<std::string> path = FindNamedFile(folder_, name);
        if (!path)
            return Quoted(name) + " is missing";
        const std::optional<std::int64_t> bytes = RegularFileBytes(*path);
        if (!bytes)
            return Quoted(name) + " is no regular file";
        CueFile cue;
        cue.dataBytes = *bytes;
        if (wave) {
            const std::optional<WaveData> data = WaveDataOf(*path);
            if (!data)
                return Quoted(name) + " is no WAVE file";
            // The sectors start behind the WAVE header, and chunks after the samples must not
            // count as audio.
            cue.dataOffset = data->offset;
            cue.dataBytes = data->bytes;
        }
        // Taken before the push, so it is the index the path gets in the next line. A file named
        // twice gets two entries, each read from its own start.
        cue.file = static_cast<int>(disc_.files.size());
        disc_.files.push_back(*path);
        files_.push_back(cue);
        return "";
    }

    std::string track(std::string_view rest)
    {
        if (files_.empty())
            return "a TRACK comes after a FILE";
        if (tracks_.size() >= std::size_t(MaxTracks))
            return "a disc holds at most 99 tracks";
        const std::int64_t number = DecimalNumber(NextWord(rest).value_or("")).value_or(0);
        const std::optional<std::string> modeText = NextWord(rest);
        if (number < 1 || number > MaxTracks)
            return "a track is numbered 1 to 99";
        // With the same check in finish() for the last track, this ensures that each track has a
        // first index to lay out from.
        if (!tracks_.empty() && tracks_.back().indexes.empty())
            return "the track before has no INDEX";
        const TrackMode* mode = nullptr;
        for (const TrackMode& known : TrackModes)
            if (modeText && EqualIgnoringAsciiCase(*modeText, known.word))
                mode = &known;
        if (!mode)
            return "a track is AUDIO, MODE1/2048, MODE1/2352, MODE2/2336 or MODE2/2352";
        CueTrack track;
        // Kept for finish(), which finds some faults of a track only after its line has gone by.
        track.sheet.where = where_;
        track.sheet.track.number = static_cast<int>(number);
        track.sheet.track.kind = mode->kind;
        track.sheet.track.sectorBytes = mode->sectorBytes;
        track.sheet.track.session = session_;
        tracks_.push_back(std::move(track));
        return "";
    }

    std::string index(std::string_view rest)
    {
        if (tracks_.empty())
            return "it belongs to a TRACK";
        // A missing or unreadable number or time becomes -1, because 0 is valid for both.
        const std::int64_t number = DecimalNumber(NextWord(rest).value_or("")).value_or(-1);
        const std::int64_t sector = SectorsOfTime(NextWord(rest).value_or("")).value_or(-1);
        if (number < 0 || number > 99 || sector < 0)
            return "an INDEX is a number from 0 to 99 and a time mm:ss:ff";
        CueTrack& track = tracks_.back();
        // 00, 01, 02 and 01, 02 pass; 00, 02 is refused, and so is a track that starts at 02.
        const int expected = track.indexes.empty() ? (number == 0 ? 0 : 1) : track.indexes.back().number + 1;
        if (number != expected)
            return "a track's indexes are 00 or 01 first, then each the next";
        // The file named last, not the one the track began in: INDEX 00 may lie at the end of one
        // file and INDEX 01 at the start of the next.
        const int file = static_cast<int>(files_.size()) - 1;
        const CueIndex* previous = lastIndex();
        // finish() walks each file forwards only, so places must not go back, across tracks
        // either.
        if (previous && Before(file, sector, previous->file, previous->sector))
            return "the index lies before the one ahead of it";
        track.indexes.push_back({static_cast<int>(number), file, sector, where_});
        return "";
    }

    // Looks back past a track just begun, which has no index yet. The pointer holds only until an
    // index or a track is added.
    [[nodiscard]] const CueIndex* lastIndex() const
    {
        for (auto track = tracks_.rbegin(); track != tracks_.rend(); ++track)
            if (!track->indexes.empty())
                return &track->indexes.back();
        return nullptr;
    }

    // A stretch of the files taken end to end, as pieces of stored sectors.
    struct Stretch {
        int file;
        std::int64_t sector; // its first, in the file
        std::int64_t sectors;
        std::int64_t offset; // byte offset in the file
    };

    // The files' sectors from one place to the next (or to the last file's
    // end), in sectors of `sectorBytes`, moving each file's read position on.
    std::optional<std::vector<Stretch>> stretches(int fromFile, std::int64_t fromSector, std::optional<std::pair<int, std::int64_t>> to,
                                                  int sectorBytes)
    {
        std::vector<Stretch> out;
        int file = fromFile;
        std::int64_t sector = fromSector;
        // Without an end place the stretch runs to the end of the last file.
        const int lastFile = to ? to->first : static_cast<int>(files_.size()) - 1;
        while (file <= lastFile) {
            Position& at = positions_[std::size_t(file)];
            // The byte offset is known only where the last stretch in this file ended, as earlier
            // tracks may have had other sector sizes. After 100 sectors of 2048 bytes, sector 100
            // is at byte 204,800, not 235,200.
            if (sector != at.sector)
                return std::nullopt;
            const std::int64_t left = files_[std::size_t(file)].dataBytes - (at.byte - files_[std::size_t(file)].dataOffset);
            // Rounded up, so a cut-off last sector counts as a whole one: 23,521 bytes left are 11
            // sectors of 2352.
            const std::int64_t toEnd = left <= 0 ? 0 : (left + sectorBytes - 1) / sectorBytes;
            std::int64_t sectors = toEnd;
            if (to && file == to->first) {
                // In the end's own file the stretch stops at that place; files before it are taken
                // to their ends.
                sectors = to->second - sector;
                if (sectors > toEnd)
                    return std::nullopt;
            }
            // An end at sector 0 of a file takes nothing of that file, so no empty piece is made.
            if (sectors > 0)
                out.push_back({file, sector, sectors, at.byte});
            at.sector += sectors;
            at.byte += sectors * sectorBytes;
            ++file;
            sector = 0;
        }
        return out;
    }

    // Walks the tracks in order, each stretch starting where the one before ended. With INDEX 01
    // of track 1 at 00:00:00, and track 2 having INDEX 00 at 00:10:00 and INDEX 01 at 00:12:00 in
    // one file of 2352-byte sectors, track 1 gets 750 sectors, and track 2 a pregap of 150 and a
    // start at byte 2,116,800.
    DiscTableRead finish()
    {
        if (tracks_.empty())
            return {std::nullopt, "its end, without a track"};
        if (tracks_.back().indexes.empty())
            return {std::nullopt, tracks_.back().sheet.where + ": the track has no INDEX 01"};
        positions_.clear();
        for (const CueFile& file : files_)
            positions_.push_back({0, file.dataOffset});
        std::vector<SheetTrack> laidOut;
        for (std::size_t i = 0; i < tracks_.size(); ++i) {
            CueTrack& track = tracks_[i];
            const CueIndex& first = track.indexes.front();
            const auto one = std::find_if(track.indexes.begin(), track.indexes.end(), [](const CueIndex& x) { return x.number == 1; });
            // A track with INDEX 00 alone passes the line checks and is caught here.
            if (one == track.indexes.end())
                return {std::nullopt, track.sheet.where + ": the track has no INDEX 01"};
            // The first track takes whatever of the files lies before it.
            const int fromFile = i == 0 ? 0 : first.file;
            const std::int64_t fromSector = i == 0 ? 0 : first.sector;
            std::optional<std::pair<int, std::int64_t>> to;
            // A track ends where the next one's first index lies, its INDEX 00 if it has one, so a
            // stored pregap belongs to the track it leads into.
            if (i + 1 < tracks_.size())
                to = std::pair(tracks_[i + 1].indexes.front().file, tracks_[i + 1].indexes.front().sector);
            const int sectorBytes = track.sheet.track.sectorBytes;
            // The pregap the files hold, then the track itself.
            const std::optional<std::vector<Stretch>> pregap = stretches(fromFile, fromSector, std::pair(one->file, one->sector), sectorBytes);
            if (!pregap)
                return {std::nullopt, one->where + ": the index lies past its file's end"};
            const std::optional<std::vector<Stretch>> body = stretches(one->file, one->sector, to, sectorBytes);
            // The end that lies too far is the next track's first index, so that line is named.
            if (!body)
                return {std::nullopt, (i + 1 < tracks_.size() ? tracks_[i + 1].indexes.front().where : track.sheet.where) +
                                          ": the index lies past its file's end"};
            DiscTrack& out = track.sheet.track;
            // The disc's first 2 s lie before its block 0: a first track's
            // PREGAP is there up to that length.
            out.pregap = i == 0 ? std::max<std::int64_t>(track.unstoredPregap - FirstPregapSectors, 0) : track.unstoredPregap;
            // Stored pregap sectors add to the length only; their bytes become no piece of the
            // track.
            for (const Stretch& stretch : *pregap)
                out.pregap += stretch.sectors;
            for (const Stretch& stretch : *body)
                out.pieces.push_back({stretch.sectors, files_[std::size_t(stretch.file)].file, stretch.offset});
            // A postgap is in no file, which the piece's file number -1 marks.
            if (track.postgap > 0)
                out.pieces.push_back({track.postgap, -1, 0});
            if (out.pieces.empty())
                return {std::nullopt, track.sheet.where + ": the track holds no sectors"};
            laidOut.push_back(std::move(track.sheet));
        }
        return LayOutDisc(std::move(laidOut), std::move(disc_));
    }

    // How far a file has been used up, as a sector in the sheet's times and as the byte where that
    // sector starts.
    struct Position {
        std::int64_t sector;
        std::int64_t byte;
    };

    std::string folder_;
    std::string where_;
    DiscTable disc_;
    std::vector<CueFile> files_;
    std::vector<CueTrack> tracks_;
    // One for each of files_, at the same index.
    std::vector<Position> positions_;
    // The session new tracks get, until a REM SESSION changes it; a sheet without one is all
    // session 1.
    int session_ = 1;
};

} // namespace

DiscTableRead ReadCueSheet(std::string_view sheet, const std::string& folder)
{
    // A fresh reader for each sheet, so nothing carries over from another.
    return CueReader(folder).read(sheet);
}

} // namespace rivo
