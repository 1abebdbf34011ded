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
#include "base/FileStamp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

namespace rivo {

namespace {

enum class ImageFormat { Plain, CueSheet, TocFile, NeroImage };

constexpr std::int64_t SectorsPerRead = 32;
constexpr std::int64_t SubChannelBytes = 96;
// The images whose tables are kept for the next read.
constexpr std::size_t MaxKeptTables = 16;

std::string LowerExtension(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos)
        return "";
    std::string extension = path.substr(dot + 1);
    for (char& c : extension)
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return extension;
}

// The cue sheet of a .bin: the .cue of the same name beside it, in any case.
std::optional<std::string> SheetOfBin(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::optional<std::string> sheet = FindNamedFile(FolderOf(path), name.substr(0, name.size() - 3) + "cue");
    return sheet && RegularFileBytes(*sheet) ? sheet : std::nullopt;
}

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
    track.track.pieces.push_back({(*bytes + IsoBlockBytes - 1) / IsoBlockBytes, 0, 0});
    std::vector<SheetTrack> tracks;
    tracks.push_back(std::move(track));
    return LayOutDisc(std::move(tracks), std::move(disc));
}

DiscTableRead ReadSheet(const std::string& sheet, ImageFormat format)
{
    if (format == ImageFormat::NeroImage)
        return ReadNeroImage(sheet);
    if (!RegularFileBytes(sheet))
        return {std::nullopt, "it is no regular file"};
    const std::optional<std::string> bytes = ReadFileStart(sheet, MaxSheetBytes, true);
    if (!bytes)
        return {std::nullopt, "it is larger than 1 MiB or cannot be read"};
    if (bytes->find('\0') != std::string::npos)
        return {std::nullopt, "it holds a NUL byte, which no sheet does"};
    return format == ImageFormat::CueSheet ? ReadCueSheet(*bytes, FolderOf(sheet)) : ReadTocFile(*bytes, FolderOf(sheet));
}

struct KeptTable {
    std::vector<std::optional<FileStamp>> stamps; // the sheet's, then each file's
    DiscTableRead read;
};

std::vector<std::optional<FileStamp>> StampsOf(const std::string& sheet, const DiscTableRead& read)
{
    std::vector<std::optional<FileStamp>> stamps {StampOfFile(sheet)};
    if (read.table)
        for (const std::string& file : read.table->files)
            stamps.push_back(StampOfFile(file));
    return stamps;
}

int EffectiveSectorBytes(int sectorBytes)
{
    return sectorBytes == 2048 + SubChannelBytes || sectorBytes == 2336 + SubChannelBytes ||
                   sectorBytes == 2352 + SubChannelBytes
               ? sectorBytes - static_cast<int>(SubChannelBytes)
               : sectorBytes;
}

class ImageDataTrack : public DataTrack {
public:
    ImageDataTrack(DiscTable table, std::size_t track, std::vector<int> descriptors)
        : table_(std::move(table)), track_(track), descriptors_(std::move(descriptors)),
          userOffset_(UserDataOffset(table_.tracks[track].kind, EffectiveSectorBytes(table_.tracks[track].sectorBytes)))
    {
    }
    ~ImageDataTrack() override
    {
        for (const int fd : descriptors_)
            if (fd >= 0)
                ::close(fd);
    }
    ImageDataTrack(const ImageDataTrack&) = delete;
    ImageDataTrack& operator=(const ImageDataTrack&) = delete;

    [[nodiscard]] const DiscTable& table() const override { return table_; }
    [[nodiscard]] const DiscTrack& track() const override { return table_.tracks[track_]; }

    [[nodiscard]] bool read(std::int64_t first, std::int64_t count, char* into) const override
    {
        const DiscTrack& track = this->track();
        if (count < 0 || first < track.start || first - track.start > track.length - count)
            return false;
        std::int64_t sector = first - track.start; // in the track
        std::int64_t pieceStart = 0;
        std::vector<char> raw;
        for (const TrackPiece& piece : track.pieces) {
            if (count == 0)
                break;
            if (sector >= pieceStart + piece.sectors) {
                pieceStart += piece.sectors;
                continue;
            }
            const std::int64_t n = std::min(count, pieceStart + piece.sectors - sector);
            if (!readPiece(piece, sector - pieceStart, n, into, raw))
                return false;
            into += n * IsoBlockBytes;
            sector += n;
            count -= n;
            pieceStart += piece.sectors;
        }
        return count == 0;
    }

private:
    bool readPiece(const TrackPiece& piece, std::int64_t from, std::int64_t count, char* into, std::vector<char>& raw) const
    {
        if (piece.file < 0) {
            std::memset(into, 0, static_cast<std::size_t>(count * IsoBlockBytes));
            return true;
        }
        const int fd = descriptors_[std::size_t(piece.file)];
        const std::int64_t sectorBytes = track().sectorBytes;
        const std::int64_t at = piece.offset + from * sectorBytes;
        if (sectorBytes == IsoBlockBytes && userOffset_ == 0)
            return readZeroFilled(fd, into, count * IsoBlockBytes, at);
        raw.resize(static_cast<std::size_t>(std::min(count, SectorsPerRead) * sectorBytes));
        for (std::int64_t done = 0; done < count;) {
            const std::int64_t n = std::min(count - done, SectorsPerRead);
            if (!readZeroFilled(fd, raw.data(), n * sectorBytes, at + done * sectorBytes))
                return false;
            for (std::int64_t i = 0; i < n; ++i)
                std::memcpy(into + (done + i) * IsoBlockBytes, raw.data() + i * sectorBytes + userOffset_, IsoBlockBytes);
            done += n;
        }
        return true;
    }

    // A file's last sector may be cut short: the rest reads as zeros.
    static bool readZeroFilled(int fd, char* into, std::int64_t bytes, std::int64_t at)
    {
        const std::int64_t got = ReadAt(fd, into, bytes, at);
        if (got < 0)
            return false;
        std::memset(into + got, 0, static_cast<std::size_t>(bytes - got));
        return true;
    }

    DiscTable table_;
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
    const DataTrack& track_;
};

// The track's blocks from its start.
class TrackFromItsStart : public IsoBlockSource {
public:
    explicit TrackFromItsStart(const DataTrack& track) : track_(track) {}
    [[nodiscard]] std::int64_t blockCount() const override { return track_.blockCount(); }
    [[nodiscard]] bool read(std::int64_t first, std::int64_t count, char* into) override
    {
        return first >= 0 && track_.read(track_.firstBlock() + first, count, into);
    }

private:
    const DataTrack& track_;
};

} // namespace

bool DiscTable::allAudio() const
{
    return !tracks.empty() &&
           std::all_of(tracks.begin(), tracks.end(), [](const DiscTrack& track) { return track.kind == TrackKind::Audio; });
}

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
    static std::mutex lock;
    static std::map<std::string, KeptTable> kept;
    std::string sheet;
    const ImageFormat format = FormatOf(path, sheet);
    if (format == ImageFormat::Plain)
        return ReadPlain(path);
    const std::lock_guard<std::mutex> guard(lock);
    if (const auto known = kept.find(sheet); known != kept.end()) {
        if (StampsOf(sheet, known->second.read) == known->second.stamps)
            return known->second.read;
        kept.erase(known);
    }
    const std::vector<std::optional<FileStamp>> before {StampOfFile(sheet)};
    DiscTableRead read = ReadSheet(sheet, format);
    std::vector<std::optional<FileStamp>> stamps = StampsOf(sheet, read);
    // A sheet that changed while it was read is read again next time.
    if (stamps.front() == before.front() && stamps.front()) {
        if (kept.size() >= MaxKeptTables)
            kept.erase(kept.begin());
        kept[sheet] = {std::move(stamps), read};
    }
    return read;
}

std::string UnreadableImageSentence(const std::string& path, const std::string& where)
{
    return Quoted(path) + " is not a readable disc image" + (where.empty() ? "" : ": " + where);
}

OpenedDataTrack OpenDataTrack(const DiscTable& table)
{
    const DiscTrack* track = table.dataTrack();
    if (!track)
        return {nullptr, "no data track"};
    if (UserDataOffset(track->kind, EffectiveSectorBytes(track->sectorBytes)) < 0)
        return {nullptr, "track " + std::to_string(track->number) + ", whose sectors hold no 2048-byte blocks"};
    std::vector<int> descriptors(table.files.size(), -1);
    for (const TrackPiece& piece : track->pieces) {
        if (piece.file < 0 || std::size_t(piece.file) >= descriptors.size() || descriptors[std::size_t(piece.file)] >= 0)
            continue;
        const std::string& name = table.files[std::size_t(piece.file)];
        const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        struct stat st {};
        if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            if (fd >= 0)
                ::close(fd);
            for (const int open : descriptors)
                if (open >= 0)
                    ::close(open);
            return {nullptr, Quoted(name) + ", which is no regular file"};
        }
        descriptors[std::size_t(piece.file)] = fd;
    }
    return {std::make_unique<ImageDataTrack>(table, std::size_t(track - table.tracks.data()), std::move(descriptors)), ""};
}

OpenedDataTrack OpenDataTrack(const std::string& path)
{
    DiscTableRead read = ReadDiscTable(path);
    if (!read.table)
        return {nullptr, read.problem};
    return OpenDataTrack(*read.table);
}

std::unique_ptr<IsoBlockSource> VolumeBlocksOf(const DataTrack& track)
{
    const std::int64_t start = track.firstBlock();
    if (start > 0) {
        // The root folder's own record names the root's extent: read where
        // the primary descriptor says, it is the root only when the volume
        // names disc blocks.
        std::vector<char> block(IsoBlockBytes);
        const auto* bytes = reinterpret_cast<const unsigned char*>(block.data());
        if (track.read(start + 16, 1, block.data()) && bytes[0] == 1 && std::memcmp(bytes + 1, "CD001", 5) == 0) {
            const std::int64_t root = LittleEndian32(bytes + 156 + RecordExtent);
            if (root >= start && root < start + track.blockCount() && track.read(root, 1, block.data()) &&
                bytes[0] >= RecordName && LittleEndian32(bytes + RecordExtent) == root)
                return std::make_unique<SessionBlocks>(std::make_unique<TrackOnDisc>(track), start);
        }
    }
    return std::make_unique<TrackFromItsStart>(track);
}

} // namespace rivo
