// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "TrackSheet.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

namespace rivo {

namespace {

constexpr int MaxTracks = 99;
// The largest sheet of 99 tracks with all their CD-TEXT is a few dozen KiB.
constexpr std::uintmax_t MaxSheetBytes = 1 << 20;
constexpr std::int64_t FramesPerSecond = 75;

// A descriptor of `path` opened without blocking (a FIFO swapped in after
// a look cannot stall the open), kept only when it is a regular file of at
// most `maxBytes`; -1 otherwise.
int OpenRegularFile(const std::string& path, std::uintmax_t maxBytes, struct stat& st)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || std::uintmax_t(st.st_size) > maxBytes) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads `bytes` at `offset`; false when the file holds fewer.
bool ReadAt(int fd, char* into, std::size_t bytes, off_t offset)
{
    std::size_t done = 0;
    while (done < bytes) {
        const ssize_t got = pread(fd, into + done, bytes - done, offset + off_t(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        done += std::size_t(got);
    }
    return true;
}

std::optional<std::string> ReadSheet(const std::string& path)
{
    struct stat st {};
    const int fd = OpenRegularFile(path, MaxSheetBytes, st);
    if (fd < 0)
        return std::nullopt;
    std::string text(std::size_t(st.st_size), '\0');
    const bool read = ReadAt(fd, text.data(), text.size(), 0);
    ::close(fd);
    if (!read || text.find('\0') != std::string::npos)
        return std::nullopt;
    return text;
}

// Size of a regular file (symbolic links followed), nullopt for anything else.
std::optional<std::int64_t> RegularFileSize(const std::string& path)
{
    struct stat st {};
    if (path.empty() || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return static_cast<std::int64_t>(st.st_size);
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return "";
    return path.substr(0, slash + 1);
}

std::string Upper(std::string_view word)
{
    std::string upper(word);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

bool IsOneOf(const std::string& word, std::initializer_list<std::string_view> words)
{
    return std::find(words.begin(), words.end(), word) != words.end();
}

bool AllDigits(std::string_view text)
{
    return !text.empty() && text.size() <= 9 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int Number(std::string_view digits)
{
    int value = 0;
    for (char c : digits)
        value = value * 10 + (c - '0');
    return value;
}

// "mm:ss:ff" with seconds below 60 and frames below 75, in frames.
std::optional<std::int64_t> MsfFrames(std::string_view text)
{
    const std::size_t first = text.find(':');
    const std::size_t second = first == std::string_view::npos ? first : text.find(':', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    const std::string_view minutes = text.substr(0, first);
    const std::string_view seconds = text.substr(first + 1, second - first - 1);
    const std::string_view frames = text.substr(second + 1);
    if (!AllDigits(minutes) || minutes.size() > 3 || !AllDigits(seconds) || seconds.size() > 2 ||
        !AllDigits(frames) || frames.size() > 2)
        return std::nullopt;
    if (Number(seconds) >= 60 || Number(frames) >= FramesPerSecond)
        return std::nullopt;
    return (std::int64_t(Number(minutes)) * 60 + Number(seconds)) * FramesPerSecond + Number(frames);
}

// Words of a cue sheet line as libcdio splits them: at blanks, tabs and
// CRs; a double-quoted word may hold blanks.
std::vector<std::string> CueWords(std::string_view line)
{
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < line.size()) {
        if (blank(line[at])) {
            ++at;
            continue;
        }
        if (line[at] == '"') {
            const std::size_t end = line.find('"', at + 1);
            const std::size_t stop = end == std::string_view::npos ? line.size() : end;
            words.emplace_back(line.substr(at + 1, stop - at - 1));
            at = stop + 1;
            continue;
        }
        const std::size_t start = at;
        while (at < line.size() && !blank(line[at]))
            ++at;
        words.emplace_back(line.substr(start, at - start));
    }
    return words;
}

// Bytes of one sector of a track mode libcdio's cue reader knows (its names
// are case-sensitive); 0 for any other.
int CueSectorBytes(const std::string& mode)
{
    static const std::array<std::pair<std::string_view, int>, 7> modes {{
        {"AUDIO", 2352},
        {"MODE1/2048", 2048},
        {"MODE1/2352", 2352},
        {"MODE2/2048", 2048},
        {"MODE2/2324", 2324},
        {"MODE2/2336", 2336},
        {"MODE2/2352", 2352},
    }};
    for (const auto& [name, bytes] : modes)
        if (name == mode)
            return bytes;
    return 0;
}

// The lines libcdio reads: each up to its LF, a longer one in pieces of
// 4095 bytes (its line buffer), each piece read as a line of its own. A lone
// CR ends no line.
std::vector<std::string_view> CueLines(std::string_view text)
{
    constexpr std::size_t MaxPiece = 4095;
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string_view::npos ? text.size() : end + 1;
        end = std::min(end, start + MaxPiece);
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

std::string_view WithoutLineEnd(std::string_view line)
{
    return line.ends_with('\n') ? line.substr(0, line.size() - 1) : line;
}

// libcdio keeps one file name per track and one ISRC and catalogue number
// each, copying what it reads over what it had: a second FILE before a
// TRACK, a FILE after the last TRACK, a second ISRC in a track or a second
// CATALOG would be lost. A track without INDEX 01 starts at sector 0, and a
// first track other than 1 makes libcdio misplace its track table; both are
// refused too. Keywords and modes are matched as libcdio does, by case.
std::string CueSheetProblem(const std::string& text, const std::string& folder)
{
    int lineNumber = 0;
    std::string keywordSeen;
    auto refused = [&] { return "line " + std::to_string(lineNumber) + " (" + keywordSeen + ")"; };
    struct CurrentFile {
        std::optional<std::int64_t> bytes; // known for raw files, whose sectors fill them
        std::int64_t lastIndex = 0;
        bool hasTrack = false;
    };
    struct CurrentTrack {
        int sectorBytes = 0;
        bool hasStart = false; // INDEX 01
        bool hasIsrc = false;
    };
    std::optional<CurrentFile> file;
    std::optional<CurrentTrack> track;
    bool hasCatalog = false;
    int tracks = 0;
    for (std::string_view line : CueLines(text)) {
        ++lineNumber;
        const std::vector<std::string> words = CueWords(WithoutLineEnd(line));
        if (words.empty())
            continue;
        const std::string& keyword = words[0];
        keywordSeen = keyword.substr(0, 40);
        if (keyword == "REM") {
            continue;
        } else if (keyword == "CATALOG") {
            if (track || hasCatalog || words.size() != 2 || words[1].size() != 13 ||
                !AllDigits(words[1].substr(0, 9)) || !AllDigits(words[1].substr(9)))
                return refused();
            hasCatalog = true;
        } else if (keyword == "CDTEXTFILE") {
            if (words.size() != 2 || !RegularFileSize(words[1].starts_with('/') ? words[1] : folder + words[1]))
                return refused();
        } else if (keyword == "FILE") {
            if (words.size() != 3 || (file && !file->hasTrack))
                return refused();
            const std::string type = Upper(words[2]);
            if (!IsOneOf(type, {"BINARY", "MOTOROLA", "WAVE", "AIFF", "MP3"}))
                return refused();
            const std::string name = words[1].starts_with('/') ? words[1] : folder + words[1];
            const std::optional<std::int64_t> bytes = RegularFileSize(name);
            if (!bytes)
                return refused();
            file = CurrentFile {};
            if (type == "BINARY" || type == "MOTOROLA")
                file->bytes = *bytes;
        } else if (keyword == "TRACK") {
            if (!file || words.size() != 3 || !AllDigits(words[1]) || Number(words[1]) < 1 ||
                Number(words[1]) > MaxTracks || (tracks == 0 && Number(words[1]) != 1) ||
                (track && !track->hasStart) || ++tracks > MaxTracks)
                return refused();
            track = CurrentTrack {CueSectorBytes(words[2])};
            if (track->sectorBytes == 0)
                return refused();
            file->hasTrack = true;
        } else if (keyword == "INDEX") {
            if (!track || words.size() != 3 || !AllDigits(words[1]) || Number(words[1]) > 99)
                return refused();
            const std::optional<std::int64_t> frame = MsfFrames(words[2]);
            if (!frame || *frame < file->lastIndex)
                return refused();
            if (file->bytes && *frame * track->sectorBytes > *file->bytes)
                return refused();
            file->lastIndex = *frame;
            if (Number(words[1]) == 1)
                track->hasStart = true;
        } else if (keyword == "PREGAP") {
            if (!track || words.size() != 2 || !MsfFrames(words[1]))
                return refused();
        } else if (keyword == "FLAGS") {
            if (!track)
                return refused();
            for (std::size_t i = 1; i < words.size(); ++i)
                if (!IsOneOf(words[i], {"PRE", "DCP", "4CH", "SCMS"}))
                    return refused();
        } else if (keyword == "ISRC") {
            if (!track || track->hasIsrc || words.size() != 2)
                return refused();
            track->hasIsrc = true;
        } else if (!IsOneOf(keyword, {"TITLE", "PERFORMER", "SONGWRITER", "COMPOSER", "ARRANGER", "MESSAGE",
                                      "DISC_ID", "GENRE", "UPC_EAN"})) {
            return refused();
        }
    }
    return tracks >= 1 && file->hasTrack && track->hasStart ? "" : "its end, without a whole track";
}

// A cdrdao table as tokens: quoted strings (with their escapes kept),
// braces, and words; "//" comments left out, the words of CD-TEXT blocks
// marked (their braces but the last stand for the block).
struct TocToken {
    std::string text;
    bool quoted = false;
    bool inCdText = false; // inside a CD_TEXT { ... } block
    int line = 0;
};

std::optional<std::vector<TocToken>> TocTokens(std::string_view text)
{
    std::vector<TocToken> tokens;
    int depth = 0; // inside CD_TEXT { ... }
    std::size_t at = 0;
    // The line a token starts on, counted as the tokens come.
    std::size_t counted = 0;
    int line = 1;
    auto lineOf = [&](std::size_t position) {
        for (; counted < position; ++counted)
            line += text[counted] == '\n';
        return line;
    };
    while (at < text.size()) {
        const char c = text[at];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++at;
        } else if (text.substr(at, 2) == "//") {
            at = text.find('\n', at);
            if (at == std::string_view::npos)
                at = text.size();
        } else if (c == '"') {
            std::string word;
            const int starts = lineOf(at);
            ++at;
            while (at < text.size() && text[at] != '"') {
                if (text[at] == '\\' && at + 1 < text.size())
                    word += text[at++];
                word += text[at++];
            }
            if (at >= text.size())
                return std::nullopt;
            ++at;
            tokens.push_back({word, true, depth > 0, starts});
        } else if (c == '{' || c == '}') {
            depth += c == '{' ? 1 : -1;
            if (depth < 0 || depth > 8)
                return std::nullopt;
            ++at;
            if (depth == 0 && c == '}')
                tokens.push_back({"}", false, false, lineOf(at - 1)});
        } else {
            const std::size_t start = at;
            while (at < text.size() && !std::isspace(static_cast<unsigned char>(text[at])) && text[at] != '"' &&
                   text[at] != '{' && text[at] != '}' && text.substr(at, 2) != "//")
                ++at;
            tokens.push_back({std::string(text.substr(start, at - start)), false, depth > 0, lineOf(start)});
        }
    }
    if (depth != 0)
        return std::nullopt;
    return tokens;
}

constexpr std::int64_t BytesPerSample = 4; // 16-bit stereo

// A length or position in bytes of the track's data: mm:ss:ff (sectors of
// `frameBytes`), or a number of audio samples.
std::optional<std::int64_t> TocTimeBytes(const TocToken& token, std::int64_t frameBytes)
{
    if (token.quoted)
        return std::nullopt;
    if (const std::optional<std::int64_t> frames = MsfFrames(token.text))
        return *frames * frameBytes;
    if (AllDigits(token.text))
        return std::int64_t(Number(token.text)) * BytesPerSample;
    return std::nullopt;
}

// Bytes of one sector of a cdrdao track mode; 0 for an unknown mode.
std::int64_t TocSectorBytes(const std::string& mode)
{
    static const std::array<std::pair<std::string_view, std::int64_t>, 9> modes {{
        {"AUDIO", 2352},
        {"MODE0", 2336},
        {"MODE1", 2048},
        {"MODE1_RAW", 2352},
        {"MODE2", 2336},
        {"MODE2_FORM1", 2048},
        {"MODE2_FORM2", 2324},
        {"MODE2_FORM_MIX", 2336},
        {"MODE2_RAW", 2352},
    }};
    for (const auto& [name, bytes] : modes)
        if (name == mode)
            return bytes;
    return 0;
}

// Escapes in a file name are left to libcdio only when there are none; the
// file's length, nullopt when it is none libcdio can read.
std::optional<std::int64_t> TocFileBytes(const TocToken& token)
{
    if (!token.quoted || token.text.find('\\') != std::string::npos || token.text == "-")
        return std::nullopt;
    return RegularFileSize(token.text);
}

// libcdio keeps one file, one ISRC per track and one catalogue number,
// each read over what it had: a second one would be lost.
std::string TocFileProblem(const std::vector<TocToken>& tokens)
{
    int tracks = 0;
    bool trackHasFile = true;
    bool trackHasIsrc = false;
    bool hasCatalog = false;
    std::int64_t sectorBytes = 0;  // of the current track
    std::int64_t trackBytes = 0;   // of the current track's data so far
    bool unsizedMode = false;      // of the current track: a file must give its length
    bool unsizedBefore = false;    // that track or an earlier one: no data file
    std::size_t at = 0;
    auto next = [&]() -> const TocToken* { return at < tokens.size() ? &tokens[at++] : nullptr; };
    const TocToken* statement = nullptr; // the word that starts what is being read
    auto refused = [&] {
        if (!statement)
            return std::string("its start");
        return "line " + std::to_string(statement->line) + " (" + statement->text.substr(0, 40) + ")";
    };
    auto time = [&](std::int64_t frameBytes) -> std::optional<std::int64_t> {
        if (at >= tokens.size())
            return std::nullopt;
        const std::optional<std::int64_t> bytes = TocTimeBytes(tokens[at], frameBytes);
        if (bytes)
            ++at;
        return bytes;
    };
    // libcdio reads its keywords by line, also inside a CD-TEXT block,
    // where an ISRC before the first track writes before the track table.
    auto cdTextWord = [&](const TocToken& token) {
        if (token.quoted)
            return true;
        if (token.text == "ISRC")
            return tracks > 0;
        return !IsOneOf(token.text, {"TRACK", "FILE", "AUDIOFILE", "DATAFILE", "SILENCE", "ZERO", "PREGAP",
                                     "START", "INDEX", "CATALOG", "CD_DA", "CD_ROM", "CD_ROM_XA", "CD_I",
                                     "CD_TEXT", "NO", "COPY", "PRE_EMPHASIS", "TWO_CHANNEL_AUDIO",
                                     "FOUR_CHANNEL_AUDIO", "RW", "RW_RAW"}) &&
               TocSectorBytes(token.text) == 0;
    };
    while (const TocToken* token = next()) {
        statement = token;
        if (token->inCdText) {
            if (!cdTextWord(*token))
                return refused();
            continue;
        }
        if (token->quoted)
            return refused();
        const std::string& word = token->text;
        if (IsOneOf(word, {"CD_DA", "CD_ROM", "CD_ROM_XA", "CD_I", "NO", "COPY", "PRE_EMPHASIS",
                           "TWO_CHANNEL_AUDIO", "FOUR_CHANNEL_AUDIO", "}"})) {
            continue;
        } else if (word == "CD_TEXT") {
            // Its words were read above; the closing brace ends it.
            while (at < tokens.size() && tokens[at].inCdText)
                if (!cdTextWord(tokens[at++]))
                    return refused();
            const TocToken* close = next();
            if (!close || close->text != "}")
                return refused();
        } else if (word == "CATALOG" || word == "ISRC") {
            bool& seen = word == "CATALOG" ? hasCatalog : trackHasIsrc;
            const TocToken* value = next();
            if (seen || !value || !value->quoted || (word == "ISRC" && tracks == 0))
                return refused();
            seen = true;
        } else if (word == "TRACK") {
            if (!trackHasFile || ++tracks > MaxTracks)
                return refused();
            const TocToken* mode = next();
            sectorBytes = mode && !mode->quoted ? TocSectorBytes(mode->text) : 0;
            if (sectorBytes == 0)
                return refused();
            if (at < tokens.size() && IsOneOf(tokens[at].text, {"RW", "RW_RAW"}))
                ++at;
            // libcdio sets no sector size for these modes, and divides by
            // it for a file without a length (or of length 0) there, and for
            // a data file there or in any later track.
            unsizedMode = IsOneOf(mode->text, {"MODE2", "MODE2_FORM1", "MODE2_FORM2"});
            unsizedBefore = unsizedBefore || unsizedMode;
            trackHasFile = false;
            trackHasIsrc = false;
            trackBytes = 0;
        } else if (word == "FILE" || word == "AUDIOFILE" || word == "DATAFILE") {
            const TocToken* name = next();
            if (tracks == 0 || trackHasFile || !name)
                return refused();
            const std::optional<std::int64_t> fileBytes = TocFileBytes(*name);
            if (!fileBytes)
                return refused();
            // An audio file's start is a time or a byte offset "#n"; a data
            // file has none. Either may give a length; else the rest counts.
            std::int64_t start = 0;
            if (word != "DATAFILE") {
                if (at < tokens.size() && tokens[at].text.starts_with('#') && AllDigits(tokens[at].text.substr(1))) {
                    start = Number(tokens[at++].text.substr(1));
                } else if (const std::optional<std::int64_t> bytes = time(sectorBytes)) {
                    start = *bytes;
                } else {
                    return refused();
                }
            }
            const std::optional<std::int64_t> length = time(sectorBytes);
            if ((unsizedBefore && word == "DATAFILE") || (unsizedMode && (!length || *length == 0)))
                return refused();
            if (start > *fileBytes || (length && *length > *fileBytes - start))
                return refused();
            trackBytes += length ? *length : *fileBytes - start;
            trackHasFile = true;
        } else if (word == "SILENCE" || word == "ZERO" || word == "PREGAP") {
            if (tracks == 0)
                return refused();
            if (word == "ZERO" && at < tokens.size() && TocSectorBytes(tokens[at].text) != 0)
                ++at;
            const std::optional<std::int64_t> bytes = time(sectorBytes);
            if (!bytes)
                return refused();
            trackBytes += *bytes;
        } else if (word == "START" || word == "INDEX") {
            if (tracks == 0)
                return refused();
            const std::optional<std::int64_t> bytes = time(sectorBytes);
            if (word == "INDEX" && !bytes)
                return refused();
            // A position inside the track's data so far.
            if (bytes && *bytes > trackBytes)
                return refused();
        } else {
            return refused();
        }
    }
    return tracks >= 1 && trackHasFile ? "" : "its end, without a whole track";
}

std::uint64_t BigEndian(const unsigned char* bytes, int count)
{
    std::uint64_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | bytes[i];
    return value;
}

constexpr std::uint64_t NrgMaxChunkArea = 4096;

// Bytes of a sector of a Nero track mode; 0 for a mode libcdio does not know.
std::uint64_t NrgSectorBytes(std::uint64_t mode)
{
    switch (mode) {
    case 0:
        return 2048;
    case 2:
    case 3:
        return 2336;
    case 5:
    case 6:
    case 7:
        return 2352;
    case 16:
        return 2448;
    default:
        return 0;
    }
}

// A chunk id as it may be shown: its bytes, anything but a letter, digit or
// "!" as "?".
std::string Printable(std::string_view id)
{
    std::string shown(id);
    for (char& c : shown)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '!')
            c = '?';
    return shown;
}

// The chunks libcdio reads as it expects them: lengths that hold whole
// entries, one track list (ETNF or ETN2) of at most 99 tracks, a DAO list
// with an entry for each of its tracks, a cue list that starts at the
// lead-in, at least one track list in all, and no CD-TEXT.
std::string NrgChunksProblem(std::string_view area)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(area.data());
    std::size_t at = 0;
    bool hasTrackList = false;
    bool hasEtn = false;
    while (area.size() - at >= 8) {
        const std::string_view id = area.substr(at, 4);
        auto refused = [&] { return "the " + Printable(id) + " chunk"; };
        const std::uint64_t length = BigEndian(bytes + at + 4, 4);
        if (id == "END!")
            return hasTrackList ? "" : "no track list (ETNF, ETN2, DAOI or DAOX)";
        if (length > area.size() - at - 8)
            return refused();
        const unsigned char* data = bytes + at + 8;
        if (id == "ETNF" || id == "ETN2") {
            const std::uint64_t entry = id == "ETNF" ? 20 : 32;
            if (hasEtn || length == 0 || length % entry != 0 || length / entry > MaxTracks)
                return refused();
            // Each track of a mode libcdio knows, whole sectors of it, at
            // the place of its first sector.
            for (std::uint64_t track = 0; track < length / entry; ++track) {
                const unsigned char* fields = data + track * entry;
                const bool etnf = id == "ETNF";
                const std::uint64_t offset = etnf ? BigEndian(fields, 4) : BigEndian(fields, 8);
                const std::uint64_t bytes = etnf ? BigEndian(fields + 4, 4) : BigEndian(fields + 8, 8);
                const std::uint64_t sector = NrgSectorBytes(BigEndian(fields + (etnf ? 8 : 16), 4));
                const std::uint64_t start = BigEndian(fields + (etnf ? 12 : 20), 4);
                // libcdio also asserts that a track lies where its first sector says.
                if (sector == 0 || bytes % sector != 0 || start * sector != offset)
                    return refused();
            }
            hasEtn = true;
            hasTrackList = true;
        } else if (id == "DAOI" || id == "DAOX") {
            const std::uint64_t entry = id == "DAOI" ? 30 : 42;
            constexpr std::uint64_t Header = 22;
            if (length < Header)
                return refused();
            const int first = data[20];
            const int last = data[21];
            if (first < 1 || last < first || last > MaxTracks || (length - Header) / entry < std::uint64_t(last - first + 1))
                return refused();
            hasTrackList = true;
        } else if (id == "CUES" || id == "CUEX") {
            // Entries of 8 bytes; the first is the lead-in's, at -150 (CUEX
            // gives the sector, CUES minutes, seconds and frames from 0).
            if (length < 8 || length % 8 != 0)
                return refused();
            const bool leadIn = id == "CUEX" ? BigEndian(data + 4, 4) == 0xFFFFFF6Au : BigEndian(data + 4, 4) == 0;
            if (!leadIn)
                return refused();
        } else if (id == "SINF" || id == "MTYP") {
            if (length != 4)
                return refused();
        } else if (id == "CDTX") {
            // libcdio frees the CD-TEXT of a Nero image twice, whatever it holds.
            return refused();
        }
        at += 8 + length;
    }
    return "no END! chunk";
}

} // namespace

std::string CueSheetProblem(const std::string& path)
{
    const std::optional<std::string> text = ReadSheet(path);
    if (!text)
        return "not a regular file of at most 1 MiB of text";
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return "no .cue name";
    // "disc.cue" reads "disc.bin", "DISC.CUE" "DISC.BIN".
    const bool upper = path.compare(dot, std::string::npos, ".CUE") == 0;
    const std::string bin = path.substr(0, dot) + (upper ? ".BIN" : ".bin");
    if (!RegularFileSize(bin))
        return "no regular file " + bin.substr(slash == std::string::npos ? 0 : slash + 1) + " beside it";
    return CueSheetProblem(*text, FolderOf(path));
}

bool IsReadableCueSheet(const std::string& path)
{
    return CueSheetProblem(path).empty();
}

std::string TocFileProblem(const std::string& path)
{
    const std::optional<std::string> text = ReadSheet(path);
    if (!text)
        return "not a regular file of at most 1 MiB of text";
    const std::optional<std::vector<TocToken>> tokens = TocTokens(*text);
    if (!tokens)
        return "a quote or brace left open";
    return TocFileProblem(*tokens);
}

bool IsReadableTocFile(const std::string& path)
{
    return TocFileProblem(path).empty();
}

std::string NrgImageProblem(const std::string& path)
{
    struct stat st {};
    const int fd = OpenRegularFile(path, std::numeric_limits<std::uintmax_t>::max(), st);
    if (fd < 0)
        return "not a regular file";
    const std::int64_t size = st.st_size;
    std::array<unsigned char, 12> tail {};
    std::uint64_t table = 0;
    bool readable = size >= 12 && ReadAt(fd, reinterpret_cast<char*>(tail.data()), tail.size(), off_t(size - 12));
    if (readable && std::string_view(reinterpret_cast<const char*>(tail.data()), 4) == "NER5")
        table = BigEndian(tail.data() + 4, 8);
    else if (readable && std::string_view(reinterpret_cast<const char*>(tail.data() + 4), 4) == "NERO")
        table = BigEndian(tail.data() + 8, 4);
    else
        readable = false;
    // The chunks follow one another up to "END!", all before the footer;
    // libcdio reads them into one buffer of 4096 bytes.
    const std::uint64_t end = static_cast<std::uint64_t>(size) - 8;
    std::string area;
    if (readable && table <= end && end - table <= NrgMaxChunkArea) {
        area.resize(end - table);
        readable = ReadAt(fd, area.data(), area.size(), off_t(table));
    } else {
        readable = false;
    }
    ::close(fd);
    if (!readable)
        return "no footer naming a chunk table of at most 4096 bytes inside the file";
    return NrgChunksProblem(area);
}

bool IsReadableNrgImage(const std::string& path)
{
    return NrgImageProblem(path).empty();
}

} // namespace rivo
