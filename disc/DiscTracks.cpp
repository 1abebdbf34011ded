// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiscTracks.h"

#include "CueSheet.h"
#include "ImageFiles.h"
#include "IsoRecord.h"
#include "NeroImage.h"
#include "SessionBlocks.h"
#include "SheetText.h"
#include "TocFile.h"
#include "TrackLayout.h"
#include "base/AsciiText.h"
#include "base/FileStamp.h"
#include "base/TextCodecs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

namespace rivo {

namespace {

// Reads the track table of a disc image in this process and opens its data track for block reads.
// The extension picks a sheet reader or, for any other file, a table of one plain data track.
// Tables of sheets are kept in a cache guarded by a lock and tied to the stamps of the sheet and
// the files it names. OpenDataTrack opens the files the track's pieces lie in and hands the
// descriptors to an ImageDataTrack, which maps disc sectors to file offsets. VolumeBlocksOf then
// settles whether a volume counts its blocks from the disc's start or the track's.
enum class ImageFormat { Plain, CueSheet, TocFile, NeroImage };

// Also bounds the buffer in readPiece: with sectors of 2352 bytes it takes at most 75264.
constexpr std::int64_t SectorsPerRead = 32; // of raw sectors, in one call
// The images whose tables are kept for the next read.
constexpr std::size_t MaxKeptTables = 16;

std::string LowerExtension(const std::string& path)
{
    // As a dot before the last slash is part of a folder's name, "a.d/DISC" gives "" and
    // "a.d/DISC.CUE" gives "cue".
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos)
        return "";
    return LowerAscii(std::string_view(path).substr(dot + 1));
}

// The cue sheet of a .bin: the .cue of the same name beside it, in any case.
std::optional<std::string> SheetOfBin(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The caller has seen the extension bin, so three characters can be cut: "Disc.BIN" looks for
    // "Disc.cue", and FindNamedFile settles the case.
    const std::optional<std::string> sheet = FindNamedFile(FolderOf(path), name.substr(0, name.size() - 3) + "cue");
    return sheet && RegularFileBytes(*sheet) ? sheet : std::nullopt;
}

// Leaves in `sheet` the file to read the table from: the path itself, or for a .bin the cue sheet
// beside it. A .bin without such a sheet is Plain.
ImageFormat FormatOf(const std::string& path, std::string& sheet)
{
    sheet = path;
    const std::string extension = LowerExtension(path);
    if (extension == "cue")
        return ImageFormat::CueSheet;
    if (extension == "toc")
        return ImageFormat::TocFile;
    if (extension == "nrg")
        return ImageFormat::NeroImage;
    if (extension == "bin") {
        if (std::optional<std::string> cue = SheetOfBin(path)) {
            sheet = *cue;
            return ImageFormat::CueSheet;
        }
    }
    return ImageFormat::Plain;
}

// Describes the file as a single Mode 1 track of 2048-byte sectors in one piece from its first
// byte, so that LayOutDisc and the readers need no special case for it.
DiscTableRead ReadPlain(const std::string& path)
{
    const std::optional<std::int64_t> bytes = RegularFileBytes(path);
    if (!bytes)
        return {std::nullopt, "it is no regular file"};
    DiscTable disc;
    disc.files.push_back(path);
    SheetTrack track;
    track.where = "its blocks";
    track.track.number = 1;
    track.track.kind = TrackKind::Mode1;
    track.track.sectorBytes = IsoBlockBytes;
    // Rounds up so that a cut last block still counts: 5000 bytes make 3 sectors, and the 1144
    // bytes missing from the third read as zeros.
    track.track.pieces.push_back({(*bytes + IsoBlockBytes - 1) / IsoBlockBytes, 0, 0});
    std::vector<SheetTrack> tracks;
    tracks.push_back(std::move(track));
    return LayOutDisc(std::move(tracks), std::move(disc));
}

DiscTableRead ReadSheet(const std::string& sheet, ImageFormat format)
{
    // A Nero image is binary and goes to its reader by path, before the size limit and the text
    // steps meant for sheets.
    if (format == ImageFormat::NeroImage)
        return ReadNeroImage(sheet);
    if (!RegularFileBytes(sheet))
        return {std::nullopt, "it is no regular file"};
    std::optional<std::string> bytes = ReadFileStart(sheet, MaxSheetBytes, true);
    if (!bytes)
        return {std::nullopt, "it is larger than 1 MiB or cannot be read"};
    // A sheet saved as UTF-16, as a Windows editor saves "Unicode", after
    // its byte order mark.
    if (bytes->starts_with("\xFF\xFE") || bytes->starts_with("\xFE\xFF"))
        bytes = Utf16ToUtf8(std::string_view(*bytes).substr(2), bytes->starts_with("\xFE\xFF"));
    // This has to follow the conversion, because plain letters in UTF-16 carry a zero byte each
    // and such a sheet would be refused here.
    if (bytes->find('\0') != std::string::npos)
        return {std::nullopt, "it holds a NUL byte, which no sheet does"};
    // File names in a sheet are looked up from the sheet's own folder.
    return format == ImageFormat::CueSheet ? ReadCueSheet(*bytes, FolderOf(sheet)) : ReadTocFile(*bytes, FolderOf(sheet));
}

// A table as read, shared by the reads that take it from the cache.
struct SharedRead {
    // Null when the read failed, with the reason in `problem`. The shared pointer keeps a table
    // alive for its users after the cache has dropped it.
    std::shared_ptr<const DiscTable> table;
    std::string problem;
};

struct KeptTable {
    std::optional<FileStamp> sheet;
    std::vector<std::optional<FileStamp>> files; // each of the table's files
    SharedRead read;
};

// The stamps stand in the order of the table's files, so that one index serves both lists. A
// failed read has no table and gives an empty list.
std::vector<std::optional<FileStamp>> StampsOfFiles(const SharedRead& read)
{
    std::vector<std::optional<FileStamp>> stamps;
    if (read.table)
        for (const std::string& file : read.table->files)
            stamps.push_back(StampOfFile(file));
    return stamps;
}

// The table of a sheet, kept while the sheet and (unless `filesChecked`
// says the caller checks them itself, as an open of the data track does)
// every file it names stay the same; with the stamps its files were kept
// with.
std::pair<SharedRead, std::vector<std::optional<FileStamp>>> SharedTableOf(const std::string& sheet, ImageFormat format,
                                                                           bool filesChecked)
{
    static std::mutex lock;
    static std::map<std::string, KeptTable> kept;
    // Taken before the sheet is read, so that comparing it with a second stamp afterwards shows a
    // change during the read.
    const std::optional<FileStamp> stamp = StampOfFile(sheet);
    {
        const std::lock_guard<std::mutex> guard(lock);
        if (const auto known = kept.find(sheet); known != kept.end()) {
            // With `filesChecked` the files are not looked at here, and the kept stamps go back
            // for the caller to compare. An entry that no longer matches is erased and the sheet
            // read again below.
            if (stamp && known->second.sheet == stamp && (filesChecked || StampsOfFiles(known->second.read) == known->second.files))
                return {known->second.read, known->second.files};
            kept.erase(known);
        }
    }
    // Runs without the lock, so a slow sheet does not hold up reads of others. Two threads may
    // then read the same sheet at once, and the later one to finish replaces the entry.
    DiscTableRead read = ReadSheet(sheet, format);
    SharedRead shared {read.table ? std::make_shared<const DiscTable>(std::move(*read.table)) : nullptr, std::move(read.problem)};
    std::vector<std::optional<FileStamp>> files = StampsOfFiles(shared);
    // A sheet that changed while it was read is read again next time.
    if (stamp && StampOfFile(sheet) == stamp) {
        const std::lock_guard<std::mutex> guard(lock);
        // Makes room by dropping the entry whose path sorts first, not the oldest, which keeps the
        // map at 16 entries or fewer.
        if (kept.size() >= MaxKeptTables)
            kept.erase(kept.begin());
        kept[sheet] = {stamp, files, shared};
    }
    return {std::move(shared), std::move(files)};
}

// Owns the descriptors, one slot for each file of the table and -1 where a file was not opened,
// and closes them at its end. It shares the table, so what table() and track() return lives as
// long as this object.
class ImageDataTrack : public DataTrack {
public:
    ImageDataTrack(std::shared_ptr<const DiscTable> table, std::size_t track, std::vector<int> descriptors)
        : table_(std::move(table)), track_(track), descriptors_(std::move(descriptors)),
          userOffset_(table_->tracks[track].userDataOffset)
    {
    }
    ~ImageDataTrack() override
    {
        for (const int fd : descriptors_)
            if (fd >= 0)
                ::close(fd);
    }
    // A copy would close the same descriptors a second time.
    ImageDataTrack(const ImageDataTrack&) = delete;
    ImageDataTrack& operator=(const ImageDataTrack&) = delete;

    [[nodiscard]] const DiscTable& table() const override { return *table_; }
    [[nodiscard]] const DiscTrack& track() const override { return table_->tracks[track_]; }

    // Takes sectors counted on the disc and gives 2048 bytes of user data for each. The range may
    // span several pieces, and on failure `into` may be partly filled.
    [[nodiscard]] bool read(std::int64_t first, std::int64_t count, char* into) const override
    {
        const DiscTrack& track = this->track();
        // Written with subtractions so that a large count cannot overflow a sum. In a track of 200
        // sectors from 1000, read(1190, 10) passes as 190 is not above 190, while a count of 11 is
        // refused.
        if (count < 0 || first < track.start || first - track.start > track.length - count)
            return false;
        std::int64_t sector = first - track.start; // in the track
        std::int64_t pieceStart = 0;
        for (const TrackPiece& piece : track.pieces) {
            if (count == 0)
                break;
            // pieceStart is where the piece begins within the track, and pieces before the wanted
            // sector are stepped over. With pieces of 150 and 1000 sectors, 5 sectors from 148
            // take 2 from the first and then 3 from the start of the second.
            if (sector >= pieceStart + piece.sectors) {
                pieceStart += piece.sectors;
                continue;
            }
            const std::int64_t n = std::min(count, pieceStart + piece.sectors - sector);
            if (!readPiece(piece, sector - pieceStart, n, into))
                return false;
            into += n * IsoBlockBytes;
            sector += n;
            count -= n;
            pieceStart += piece.sectors;
        }
        // False when the pieces together hold fewer sectors than the track's length promises.
        return count == 0;
    }

private:
    bool readPiece(const TrackPiece& piece, std::int64_t from, std::int64_t count, char* into) const
    {
        // A negative file index marks sectors that no file holds, such as a pregap the sheet adds;
        // they read as zeros.
        if (piece.file < 0) {
            std::memset(into, 0, static_cast<std::size_t>(count * IsoBlockBytes));
            return true;
        }
        const int fd = descriptors_[std::size_t(piece.file)];
        const std::int64_t sectorBytes = track().sectorBytes;
        const std::int64_t at = piece.offset + from * sectorBytes;
        // Sectors that are nothing but user data go straight into the caller's buffer in one read,
        // with no copy between.
        if (sectorBytes == IsoBlockBytes && userOffset_ == 0)
            return readZeroFilled(fd, into, count * IsoBlockBytes, at);
        // The sectors read whole, a run at a time, their user data copied out.
        const std::int64_t run = std::min(count, SectorsPerRead);
        // Left uninitialised because readZeroFilled fills every byte that is copied from it.
        const std::unique_ptr<char[]> raw = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(run * sectorBytes));
        for (std::int64_t done = 0; done < count;) {
            const std::int64_t n = std::min(count - done, SectorsPerRead);
            if (!readZeroFilled(fd, raw.get(), n * sectorBytes, at + done * sectorBytes))
                return false;
            // Skips what surrounds the user data: with sectors of 2352 bytes and an offset of 16,
            // the second block comes from bytes 2368 to 4415 of the buffer.
            for (std::int64_t i = 0; i < n; ++i)
                std::memcpy(into + (done + i) * IsoBlockBytes, raw.get() + i * sectorBytes + userOffset_, IsoBlockBytes);
            done += n;
        }
        return true;
    }

    // A file's last sector may be cut short: the rest reads as zeros.
    static bool readZeroFilled(int fd, char* into, std::int64_t bytes, std::int64_t at)
    {
        const std::int64_t got = ReadAt(fd, into, bytes, at);
        // Just a negative count is a failure. With 0 bytes got the whole buffer becomes zeros and
        // the read still succeeds.
        if (got < 0)
            return false;
        std::memset(into + got, 0, static_cast<std::size_t>(bytes - got));
        return true;
    }

    // Must stay declared before userOffset_, which is initialised from it; members are set up in
    // the order they are declared.
    std::shared_ptr<const DiscTable> table_;
    std::size_t track_;
    std::vector<int> descriptors_;
    int userOffset_;
};

// A data track's blocks as disc blocks, where only the track's own read.
class TrackOnDisc : public IsoBlockSource {
public:
    explicit TrackOnDisc(const DataTrack& track) : track_(track) {}
    [[nodiscard]] std::int64_t blockCount() const override { return track_.firstBlock() + track_.blockCount(); }
    [[nodiscard]] bool read(std::int64_t first, std::int64_t count, char* into) override
    {
        return track_.read(first, count, into);
    }

private:
    // A reference, so the track must outlive this source; the same holds for TrackFromItsStart.
    const DataTrack& track_;
};

// The track's blocks from its start.
class TrackFromItsStart : public IsoBlockSource {
public:
    explicit TrackFromItsStart(const DataTrack& track) : track_(track) {}
    [[nodiscard]] std::int64_t blockCount() const override { return track_.blockCount(); }
    [[nodiscard]] bool read(std::int64_t first, std::int64_t count, char* into) override
    {
        // Bounding first before firstBlock is added keeps the sum in range. A count that runs too
        // far is left for the track's own read to refuse.
        return first >= 0 && first <= track_.blockCount() && track_.read(track_.firstBlock() + first, count, into);
    }

private:
    const DataTrack& track_;
};

} // namespace

bool DiscTable::allAudio() const
{
    // Without the first test a table with no tracks would pass as all audio.
    return !tracks.empty() &&
           std::all_of(tracks.begin(), tracks.end(), [](const DiscTrack& track) { return track.kind == TrackKind::Audio; });
}

// Picks the first data track of the last session that has one, since only a higher session
// replaces the track found. With data tracks in sessions 1, 2 and 2 it is the second of the three.
// The pointer leads into `tracks` and is good while that stays unchanged; null means all tracks
// are audio.
const DiscTrack* DiscTable::dataTrack() const
{
    const DiscTrack* found = nullptr;
    for (const DiscTrack& track : tracks)
        if (track.kind != TrackKind::Audio && (!found || track.session > found->session))
            found = &track;
    return found;
}

std::vector<std::int64_t> DiscTable::starts() const
{
    std::vector<std::int64_t> starts;
    for (const DiscTrack& track : tracks)
        starts.push_back(track.start);
    // Gives the last track an end as well: track i runs up to starts[i + 1].
    starts.push_back(leadOut);
    return starts;
}

bool IsDiscTableImage(const std::string& path)
{
    std::string sheet;
    return FormatOf(path, sheet) != ImageFormat::Plain;
}

DiscTableRead ReadDiscTable(const std::string& path)
{
    std::string sheet;
    const ImageFormat format = FormatOf(path, sheet);
    if (format == ImageFormat::Plain)
        return ReadPlain(path);
    // Passing false has a kept table's files compared too, since nothing is opened here that would
    // show a change.
    const SharedRead read = SharedTableOf(sheet, format, false).first;
    return {read.table ? std::optional<DiscTable>(*read.table) : std::nullopt, read.problem};
}

std::string UnreadableImageSentence(const std::string& path, const std::string& where)
{
    return Quoted(path) + " is not a readable disc image" + (where.empty() ? "" : ": " + where);
}

namespace {

// The data track of a table, its files opened; where `stamps` are given
// (one for each file of the table), a file opened must still be the one
// stamped, else nothing is opened and `changed` says so.
OpenedDataTrack OpenDataTrackOf(std::shared_ptr<const DiscTable> table, const std::vector<std::optional<FileStamp>>* stamps,
                                bool* changed)
{
    const DiscTrack* track = table->dataTrack();
    if (!track)
        return {nullptr, "no data track"};
    // A negative offset marks sectors that have no 2048-byte user data to copy out.
    if (track->userDataOffset < 0)
        return {nullptr, "track " + std::to_string(track->number) + ", whose sectors hold no 2048-byte blocks"};
    std::vector<int> descriptors(table->files.size(), -1);
    // Needed on each failure below, until the ImageDataTrack takes the descriptors over.
    const auto closeAll = [&descriptors] {
        for (const int open : descriptors)
            if (open >= 0)
                ::close(open);
    };
    for (const TrackPiece& piece : track->pieces) {
        // Passes over gaps, indexes outside the table and files already opened, so a file holding
        // several pieces of the track is opened once.
        if (piece.file < 0 || std::size_t(piece.file) >= descriptors.size() || descriptors[std::size_t(piece.file)] >= 0)
            continue;
        const std::string& name = table->files[std::size_t(piece.file)];
        // O_NONBLOCK keeps the open from waiting on a FIFO with no writer, and O_NOCTTY from
        // taking a terminal as the controlling one. Such files are turned away just below.
        const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        struct stat st {};
        // Asked of the descriptor and not the name, so the file examined is the very one that will
        // be read.
        if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            if (fd >= 0)
                ::close(fd);
            closeAll();
            return {nullptr, Quoted(name) + ", which is no regular file"};
        }
        // Stored before the stamps are compared, so that closeAll covers this descriptor too.
        descriptors[std::size_t(piece.file)] = fd;
        if (stamps && (std::size_t(piece.file) >= stamps->size() || (*stamps)[std::size_t(piece.file)] != StampOf(st))) {
            closeAll();
            *changed = true;
            return {nullptr, Quoted(name) + " changed while it was read"};
        }
    }
    // The files the track does not lie in place it on the disc all the same.
    if (stamps)
        for (std::size_t file = 0; file < table->files.size(); ++file)
            if (descriptors[file] < 0 && (file >= stamps->size() || (*stamps)[file] != StampOfFile(table->files[file]))) {
                closeAll();
                *changed = true;
                return {nullptr, Quoted(table->files[file]) + " changed while it was read"};
            }
    // Worked out before the table is moved away, as `track` points into it.
    const std::size_t index = std::size_t(track - table->tracks.data());
    return {std::make_unique<ImageDataTrack>(std::move(table), index, std::move(descriptors)), ""};
}

} // namespace

OpenedDataTrack OpenDataTrack(const DiscTable& table)
{
    // The track gets its own copy of the table, so the caller's may go. Without stamps `changed`
    // is not written, so null will do for it.
    return OpenDataTrackOf(std::make_shared<const DiscTable>(table), nullptr, nullptr);
}

OpenedDataTrack OpenDataTrack(const std::string& path)
{
    std::string sheet;
    const ImageFormat format = FormatOf(path, sheet);
    if (format == ImageFormat::Plain) {
        DiscTableRead read = ReadPlain(path);
        if (!read.table)
            return {nullptr, read.problem};
        return OpenDataTrack(*read.table);
    }
    // The kept table, its files checked as they are opened; a file changed
    // since it was kept has the sheet read again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The first attempt takes a kept table without looking at its files and leaves that to the
        // open, which compares each with its stamp. If one differs, the second has SharedTableOf
        // compare the files itself and read the sheet again, then opens them without stamps.
        auto [read, stamps] = SharedTableOf(sheet, format, attempt == 0);
        if (!read.table)
            return {nullptr, read.problem};
        bool changed = false;
        OpenedDataTrack opened = OpenDataTrackOf(read.table, attempt == 0 ? &stamps : nullptr, &changed);
        if (!changed)
            return opened;
    }
    return {nullptr, "its files change while they are read"};
}

// Chooses between two ways of counting blocks that are met on tracks not starting at 0. The source
// returned refers to `track`, which must outlive it.
std::unique_ptr<IsoBlockSource> VolumeBlocksOf(const DataTrack& track)
{
    const std::int64_t start = track.firstBlock();
    // For a track at sector 0 both ways give the same blocks, so nothing needs to be tried.
    if (start > 0) {
        // The root folder's own record names the root's extent: read where
        // the primary descriptor says, it is the root only when the volume
        // names disc blocks.
        std::vector<char> block(IsoBlockBytes);
        const auto* bytes = reinterpret_cast<const unsigned char*>(block.data());
        // The primary volume descriptor lies 16 blocks into the track: type 1, then the name
        // "CD001".
        if (track.read(start + 16, 1, block.data()) && bytes[0] == 1 && std::memcmp(bytes + 1, "CD001", 5) == 0) {
            // The root folder's record lies at byte 156 of the descriptor. Its extent must be
            // taken now, as the next read goes into the same buffer and `bytes` then shows the
            // folder.
            const std::int64_t root = LittleEndian32(bytes + 156 + RecordExtent);
            // In a track from 11702, a root at 11725 whose first record also names 11725 proves
            // disc blocks. A volume counted from its track names a small root such as 23, which is
            // below the start and is not even read.
            if (root >= start && root < start + track.blockCount() && track.read(root, 1, block.data()) &&
                bytes[0] >= RecordName && LittleEndian32(bytes + RecordExtent) == root)
                return std::make_unique<SessionBlocks>(std::make_unique<TrackOnDisc>(track), start);
        }
    }
    // Block 16 is then the track's own sector 16, wherever the track lies on the disc.
    return std::make_unique<TrackFromItsStart>(track);
}

} // namespace rivo
