// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "NeroImage.h"

#include "ImageFiles.h"
#include "SheetText.h"
#include "TrackLayout.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <vector>

namespace rivo {

namespace {

// Builds a disc table from a Nero image by reading its footer and chunk table, not the tracks' own
// data. load() finds the table through the footer and cuts it into chunks_; read() then walks
// these in stored order and hands each known kind to its parser. Cue points and CD-TEXT may
// precede the tracks they refer to, so they are gathered first and applied once all tracks are
// listed, after which LayOutDisc makes the disc. A step that can fail returns a problem text, with
// the empty string for success, and the first problem ends the reading.
constexpr std::int64_t MaxChunkTableBytes = 4 << 20;
// Checked before each chunk header is read, so END! must come after at most 4095 other chunks.
constexpr int MaxChunks = 4096;
constexpr std::size_t DaoHeaderBytes = 22;
constexpr std::size_t CdTextPackBytes = 18;

// The count must be at most 8, or the leading bytes are shifted out of the result. The four bytes
// 00 00 09 30 give 0x930, which is 2352.
std::uint64_t BigEndian(const unsigned char* bytes, int count)
{
    std::uint64_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | bytes[i];
    return value;
}

// Two decimal digits, one in each half of the byte: 0x15 gives 1 * 10 + 5 = 15. The digits are not
// checked, so a marker such as 0xAA has to be tested before decoding.
int FromBcd(unsigned char value)
{
    return (value >> 4) * 10 + (value & 0x0F);
}

struct NeroMode {
    TrackKind kind;
    int sectorBytes;    // for track-at-once entries, which name no size
    int userDataOffset; // in a stored sector: a disc-at-once entry's sector
                        // size may be larger than its mode's, the rest padding
};

// The mode codes of a track entry.
std::optional<NeroMode> ModeOf(std::uint32_t code)
{
    // The offset skips what a stored sector holds before its user data: 16 bytes of sync and
    // header in a raw Mode 1 sector, 24 with the Mode 2 subheader, and 8 where only the subheader
    // is stored. Audio has no such data, hence -1.
    switch (code) {
    case 0x00: return NeroMode {TrackKind::Mode1, 2048, 0};
    case 0x02: return NeroMode {TrackKind::Mode2, 2048, 0};
    case 0x03: return NeroMode {TrackKind::Mode2, 2336, 8};
    case 0x05: return NeroMode {TrackKind::Mode1, 2352, 16};
    case 0x06: return NeroMode {TrackKind::Mode2, 2352, 24};
    case 0x07: return NeroMode {TrackKind::Audio, 2352, -1};
    case 0x0F: return NeroMode {TrackKind::Mode1, 2448, 16};
    case 0x10: return NeroMode {TrackKind::Audio, 2448, -1};
    case 0x11: return NeroMode {TrackKind::Mode2, 2448, 24};
    default: return std::nullopt;
    }
}

// One entry of the chunk table. The data pointer leads into NeroReader's table_ and owns nothing,
// so table_ must not be resized or freed while chunks are in use.
struct Chunk {
    std::string id;
    const unsigned char* data;
    std::size_t length;
};

class NeroReader {
public:
    explicit NeroReader(std::string path) : path_(std::move(path)) {}

    // Meant to be called once per reader, because load() and the parsers append to members that
    // are never cleared.
    DiscTableRead read()
    {
        const std::string problem = load();
        if (!problem.empty())
            return {std::nullopt, problem};
        DiscTable disc;
        disc.files.push_back(path_);
        std::vector<SheetTrack> tracks;
        std::map<int, std::int64_t> cuePoints; // track number -> INDEX 01's disc position
        std::vector<std::uint32_t> sessionTracks;
        int session = 0;
        for (const Chunk& chunk : chunks_) {
            // Set before a parser runs, since dao() and etn() copy it into each track's own
            // description as well as it opening the problem text here.
            where_ = "the " + chunk.id + " chunk";
            std::string problem;
            // Each DAO or ETN chunk counts as one session, numbered from 1 in the order the chunks
            // are stored. Chunks with an id not named here are passed over.
            if (chunk.id == "DAOX" || chunk.id == "DAOI")
                problem = dao(chunk, chunk.id == "DAOX", ++session, tracks);
            else if (chunk.id == "ETN2" || chunk.id == "ETNF")
                problem = etn(chunk, chunk.id == "ETN2", ++session, tracks);
            else if (chunk.id == "CUEX" || chunk.id == "CUES")
                problem = cues(chunk, chunk.id == "CUEX", cuePoints);
            else if (chunk.id == "SINF") {
                if (chunk.length < 4)
                    problem = "it holds no track count";
                else
                    sessionTracks.push_back(static_cast<std::uint32_t>(BigEndian(chunk.data, 4)));
            } else if (chunk.id == "CDTX")
                cdText(chunk, disc, tracks);
            if (!problem.empty())
                return {std::nullopt, where_ + ": " + problem};
        }
        where_ = "its chunks";
        disc.catalog = catalog_;
        if (tracks.empty())
            return {std::nullopt, "its chunks, which list no track"};
        // SINF is optional, and only the sum is compared: counts of 2 and 3 need five tracks in
        // all, however they are divided among the sessions. The 64-bit sum cannot overflow with
        // 32-bit counts and the limit on chunks.
        if (!sessionTracks.empty()) {
            std::uint64_t listed = 0;
            for (const std::uint32_t count : sessionTracks)
                listed += count;
            if (listed != tracks.size())
                return {std::nullopt, "the SINF chunk: its track counts are not the tracks listed"};
        }
        // A cue point replaces the start that etn() took from its entry; a track without one keeps
        // what it has.
        for (SheetTrack& track : tracks)
            if (const auto point = cuePoints.find(track.track.number); point != cuePoints.end())
                track.start = point->second;
        // Where a track has several texts of the same kind, the last one kept wins. Texts for
        // tracks that are not listed are dropped.
        for (const CdText& text : texts_)
            for (SheetTrack& track : tracks)
                if (track.track.number == text.track)
                    (text.title ? track.track.title : track.track.performer) = text.text;
        return LayOutDisc(std::move(tracks), std::move(disc));
    }

private:
    struct CdText {
        int track;
        bool title;
        std::string text;
    };

    // The footer and the chunk table it names.
    std::string load()
    {
        // O_NONBLOCK keeps the open from waiting on a FIFO with no writer, and O_NOCTTY keeps a
        // terminal from becoming the controlling one. The type is then checked on the open
        // descriptor, so it is that of the very file that is read.
        const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            return "the image cannot be opened";
        struct stat st {};
        std::string problem;
        if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            problem = "it is no regular file";
        } else {
            problem = loadFrom(fd, st.st_size);
        }
        ::close(fd);
        return problem;
    }

    std::string loadFrom(int fd, std::int64_t fileBytes)
    {
        unsigned char footer[12] = {};
        // Both footers are covered by one read of the last 12 bytes: NER5 fills them all, while
        // NERO takes only the last 8 and so begins at byte 4.
        if (fileBytes < 12 || ReadAt(fd, reinterpret_cast<char*>(footer), 12, fileBytes - 12) != 12)
            return "the footer, which is missing";
        std::uint64_t offset = 0;
        std::int64_t footerBytes = 0;
        if (std::memcmp(footer, "NER5", 4) == 0) {
            offset = BigEndian(footer + 4, 8);
            footerBytes = 12;
        } else if (std::memcmp(footer + 4, "NERO", 4) == 0) {
            offset = BigEndian(footer + 8, 4);
            footerBytes = 8;
        } else {
            return "the footer, which is neither NER5 nor NERO";
        }
        // Compared unsigned and before any cast, so a huge 64-bit offset is refused here rather
        // than turning negative below. The same test keeps tableBytes from going below zero.
        if (offset > std::uint64_t(fileBytes - footerBytes))
            return "the footer, which points past the image's end";
        const std::int64_t tableBytes = fileBytes - footerBytes - static_cast<std::int64_t>(offset);
        if (tableBytes > MaxChunkTableBytes)
            return "the footer, whose chunk table would be larger than 4 MiB";
        // Sized only after the limit above, so a damaged offset cannot ask for a huge allocation.
        table_.resize(static_cast<std::size_t>(tableBytes));
        if (ReadAt(fd, reinterpret_cast<char*>(table_.data()), tableBytes, static_cast<std::int64_t>(offset)) != tableBytes)
            return "the chunk table, which cannot be read";
        // Track data must end where the chunk table begins; inData() holds every track to this.
        dataBytes_ = static_cast<std::int64_t>(offset);
        std::size_t at = 0;
        while (true) {
            if (chunks_.size() >= std::size_t(MaxChunks))
                return "the chunk table, which holds too many chunks";
            if (at + 8 > table_.size())
                return "the chunk table, which ends without END!";
            Chunk chunk {std::string(reinterpret_cast<const char*>(&table_[at]), 4), &table_[at + 8],
                         static_cast<std::size_t>(BigEndian(&table_[at + 4], 4))};
            // The id goes into problem texts, so bytes outside printable ASCII are replaced before
            // it is used.
            for (char& c : chunk.id)
                if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
                    c = '?';
            // Tested before the length, so END!'s own length does not matter and whatever follows
            // it is ignored.
            if (chunk.id == "END!")
                return "";
            // The subtraction cannot wrap, since the header's 8 bytes were found to fit above.
            // Written as a sum, the test would have to allow for overflow instead.
            if (chunk.length > table_.size() - at - 8)
                return "the " + chunk.id + " chunk, which runs past the chunk table";
            chunks_.push_back(chunk);
            at += 8 + chunk.length;
        }
    }

    // Whether `sectors` of `sectorBytes` from `offset` lie in the image's data.
    [[nodiscard]] bool inData(std::uint64_t offset, std::uint64_t bytes) const
    {
        // The size is compared with the room left after the offset, because offset + bytes could
        // wrap round in 64 bits and pass.
        return offset <= std::uint64_t(dataBytes_) && bytes <= std::uint64_t(dataBytes_) - offset;
    }

    std::string dao(const Chunk& chunk, bool wide, int session, std::vector<SheetTrack>& tracks)
    {
        // An entry is 18 bytes of fixed fields and three file offsets: 18 + 3 * 8 = 42 when wide,
        // 18 + 3 * 4 = 30 otherwise.
        const std::size_t entryBytes = wide ? 42 : 30;
        if (chunk.length < DaoHeaderBytes)
            return "it is shorter than its header";
        const int first = chunk.data[20];
        const int last = chunk.data[21];
        const std::size_t entries = (chunk.length - DaoHeaderBytes) / entryBytes;
        // Entries beyond the last track are tolerated, but too few are not, so the loop below
        // stays inside the chunk.
        if (first < 1 || last < first || last > MaxTracks || entries < std::size_t(last - first + 1))
            return "its tracks are not listed whole";
        // The catalog number comes from a chunk that is met before any track is listed. Its field
        // may fill all 13 bytes without a terminating zero, hence strnlen.
        if (tracks.empty() && chunk.data[4] != 0)
            catalog_ = std::string(reinterpret_cast<const char*>(chunk.data + 4), strnlen(reinterpret_cast<const char*>(chunk.data + 4), 13));
        for (int number = first; number <= last; ++number) {
            const unsigned char* entry = chunk.data + DaoHeaderBytes + std::size_t(number - first) * entryBytes;
            const int sectorBytes = static_cast<int>(BigEndian(entry + 12, 2));
            const std::optional<NeroMode> mode = ModeOf(entry[14]);
            const int width = wide ? 8 : 4;
            const std::uint64_t pregapAt = BigEndian(entry + 18, width);
            const std::uint64_t startAt = BigEndian(entry + 18 + width, width);
            const std::uint64_t endAt = BigEndian(entry + 18 + 2 * width, width);
            const std::string which = "track " + std::to_string(number);
            if (tracks.size() >= std::size_t(MaxTracks))
                return "a disc holds at most 99 tracks";
            if (!mode)
                return which + "'s mode is unknown";
            if (sectorBytes != 2048 && sectorBytes != 2336 && sectorBytes != 2352 && sectorBytes != 2448)
                return which + "'s sectors are of no known size";
            // The order matters: the first two comparisons make sure endAt - pregapAt cannot wrap
            // before inData() sees it.
            if (pregapAt > startAt || startAt > endAt || !inData(pregapAt, endAt - pregapAt))
                return which + " lies outside the image's data";
            SheetTrack track;
            track.where = where_ + ", " + which;
            track.track.number = number;
            track.track.kind = mode->kind;
            track.track.session = session;
            track.track.sectorBytes = sectorBytes;
            track.track.userDataOffset = mode->userDataOffset;
            // Larger sectors are accepted, but in smaller ones the mode's user data would run past
            // the sector's end. Mode 0x05 with 2048-byte sectors is refused, for example.
            if (sectorBytes < mode->sectorBytes)
                return which + "'s sectors are shorter than its mode's";
            // The pregap counts whole sectors only: 352800 bytes of 2352-byte sectors make 150.
            track.track.pregap = static_cast<std::int64_t>((startAt - pregapAt) / std::uint64_t(sectorBytes));
            track.track.isrc = std::string(reinterpret_cast<const char*>(entry), strnlen(reinterpret_cast<const char*>(entry), 12));
            // Rounded up, so a partly stored last sector still counts: 7057 bytes at 2352 each
            // make 4 sectors. The count runs from startAt and leaves the pregap out.
            const std::uint64_t sectors = (endAt - startAt + std::uint64_t(sectorBytes) - 1) / std::uint64_t(sectorBytes);
            track.track.pieces.push_back({static_cast<std::int64_t>(sectors), 0, static_cast<std::int64_t>(startAt)});
            tracks.push_back(std::move(track));
        }
        return "";
    }

    std::string etn(const Chunk& chunk, bool wide, int session, std::vector<SheetTrack>& tracks)
    {
        // The fields read take 24 bytes of a wide entry and 16 of a narrow one; the rest of each
        // entry is not looked at.
        const std::size_t entryBytes = wide ? 32 : 20;
        if (chunk.length % entryBytes != 0 || chunk.length == 0)
            return "its tracks are not listed whole";
        for (std::size_t at = 0; at < chunk.length; at += entryBytes) {
            const unsigned char* entry = chunk.data + at;
            const int width = wide ? 8 : 4;
            const std::uint64_t offset = BigEndian(entry, width);
            const std::uint64_t length = BigEndian(entry + width, width);
            const std::optional<NeroMode> mode = ModeOf(static_cast<std::uint32_t>(BigEndian(entry + 2 * width, 4)));
            const std::uint32_t start = static_cast<std::uint32_t>(BigEndian(entry + 2 * width + 4, 4));
            const std::string which = "track " + std::to_string(tracks.size() + 1);
            if (tracks.size() >= std::size_t(MaxTracks))
                return "a disc holds at most 99 tracks";
            if (!mode)
                return which + "'s mode is unknown";
            if (!inData(offset, length))
                return which + " lies outside the image's data";
            SheetTrack track;
            track.where = where_ + ", " + which;
            // These entries carry no track number, so numbering goes on from the tracks already
            // listed, across sessions.
            track.track.number = static_cast<int>(tracks.size()) + 1;
            track.track.kind = mode->kind;
            track.track.session = session;
            track.track.sectorBytes = mode->sectorBytes;
            track.track.userDataOffset = mode->userDataOffset;
            track.start = start;
            const std::uint64_t sectors = (length + std::uint64_t(mode->sectorBytes) - 1) / std::uint64_t(mode->sectorBytes);
            track.track.pieces.push_back({static_cast<std::int64_t>(sectors), 0, static_cast<std::int64_t>(offset)});
            tracks.push_back(std::move(track));
        }
        return "";
    }

    // Each track's INDEX 01 as a disc position.
    std::string cues(const Chunk& chunk, bool wide, std::map<int, std::int64_t>& points)
    {
        if (chunk.length % 8 != 0)
            return "its cue points are not listed whole";
        for (std::size_t at = 0; at < chunk.length; at += 8) {
            const unsigned char* entry = chunk.data + at;
            // Lead-in (track 0), lead-out (0xAA) and every index but 01 are skipped before the
            // position is checked, so an INDEX 00 at -150 is no error.
            if (entry[1] == 0xAA || entry[1] == 0 || FromBcd(entry[2]) != 1)
                continue;
            std::int64_t position = 0;
            if (wide) {
                // The position is a signed 32-bit number: 0xFFFFFF6A means -150, and without the
                // cast through int32_t it would become a large positive one.
                position = static_cast<std::int32_t>(static_cast<std::uint32_t>(BigEndian(entry + 4, 4)));
            } else {
                if (entry[6] >= 60 || entry[7] >= 75)
                    return "a cue point is no time";
                // Minutes, seconds and frames, 75 frames to the second, are plain binary here.
                // Disc time starts 150 frames before position 0, so 0:02:00 gives (0 * 60 + 2) *
                // 75 + 0 - 150 = 0.
                position = (std::int64_t(entry[5]) * 60 + entry[6]) * 75 + entry[7] - 150;
            }
            if (position < 0)
                return "a track starts before the disc";
            // If a track number turns up again, in this chunk or a later one, the later position
            // replaces the earlier.
            points[FromBcd(entry[1])] = position;
        }
        return "";
    }

    // CD-TEXT packs: the titles (0x80) and performers (0x81) of the first
    // block, each text running on through the packs after its first.
    void cdText(const Chunk& chunk, DiscTable& disc, const std::vector<SheetTrack>&)
    {
        // Titles and performers each have their own unfinished text and track, so packs of the two
        // kinds may alternate without mixing.
        std::string text[2];
        int track[2] = {0, 0};
        for (std::size_t at = 0; at + CdTextPackBytes <= chunk.length; at += CdTextPackBytes) {
            const unsigned char* pack = chunk.data + at;
            const int type = pack[0] == 0x80 ? 0 : pack[0] == 0x81 ? 1 : -1;
            if (type < 0 || (pack[3] & 0x70) != 0) // another kind, or another block
                continue;
            // The pack names the track of its first character, which counts only when no text is
            // running on from an earlier pack. Reading it afresh also undoes the counting caused
            // by padding zeros at the end of a text.
            if (text[type].empty())
                track[type] = pack[1] & 0x7F;
            // Each zero ends one track's text and moves to the next: a pack for track 1 holding
            // "One", 0, "Two", 0 names tracks 1 and 2. A text that no zero ends is never kept.
            for (int i = 4; i < 16; ++i) {
                if (pack[i] == 0) {
                    keep(track[type], type == 0, text[type], disc);
                    text[type].clear();
                    ++track[type];
                } else if (text[type].size() < MaxTextBytes) {
                    text[type] += static_cast<char>(pack[i]);
                }
            }
        }
    }

    // Track 0 stands for the disc as a whole. The limit of 198 texts allows a title and a
    // performer for each of 99 tracks and bounds what repeated packs can add.
    void keep(int track, bool title, const std::string& text, DiscTable& disc)
    {
        if (text.empty() || track > MaxTracks)
            return;
        if (track == 0)
            (title ? disc.title : disc.performer) = text;
        else if (texts_.size() < std::size_t(2 * MaxTracks))
            texts_.push_back({track, title, text});
    }

    std::string path_;
    std::string where_;
    std::vector<unsigned char> table_;
    std::vector<Chunk> chunks_;
    std::vector<CdText> texts_;
    std::string catalog_;
    std::int64_t dataBytes_ = 0;
};

} // namespace

DiscTableRead ReadNeroImage(const std::string& path)
{
    // The reader is a temporary, so its table buffer is freed on return, and the result must not
    // refer to it; the texts are copied into strings for that reason.
    return NeroReader(path).read();
}

} // namespace rivo
