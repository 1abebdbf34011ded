// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "MediumSource.h"
#include "base/FileStamp.h"

#include "DiscTracks.h"
#include "SessionBlocks.h"

#include <cdio/logging.h>

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cctype>
#include <fstream>

namespace rivo {

namespace {

constexpr unsigned ScsiCdromMajor = 11;

bool SysfsSaysOptical(dev_t device)
{
    std::ifstream in("/sys/dev/block/" + std::to_string(major(device)) + ":" + std::to_string(minor(device)) +
                     "/device/type");
    int type = -1;
    return (in >> type) && type == 5; // SCSI peripheral type: CD/DVD
}

bool AnswersCdromIoctl(const std::string& device)
{
    const int fd = ::open(device.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool optical = ioctl(fd, CDROM_GET_CAPABILITY, 0) >= 0;
    ::close(fd);
    return optical;
}

// A device or image file read with pread; a final partial block reads as
// if padded with zeros.
class FileBlocks : public IsoBlockSource {
public:
    // Opened without blocking, and read only when it is a regular file or a
    // block device: whatever replaced the path since it was looked at.
    explicit FileBlocks(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC))
    {
        if (fd_ < 0)
            return;
        struct stat st {};
        if (fstat(fd_, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISBLK(st.st_mode)))
            return;
        const off_t bytes = S_ISREG(st.st_mode) ? st.st_size : lseek(fd_, 0, SEEK_END);
        if (bytes > 0)
            blocks_ = (static_cast<std::int64_t>(bytes) + IsoBlockBytes - 1) / IsoBlockBytes;
    }
    ~FileBlocks() override
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileBlocks(const FileBlocks&) = delete;
    FileBlocks& operator=(const FileBlocks&) = delete;

    [[nodiscard]] std::int64_t blockCount() const override { return blocks_; }

    [[nodiscard]] bool read(std::int64_t first, std::int64_t count, char* into) override
    {
        if (fd_ < 0 || first < 0 || count < 0 || first + count > blocks_)
            return false;
        const std::size_t wanted = static_cast<std::size_t>(count * IsoBlockBytes);
        std::size_t done = 0;
        while (done < wanted) {
            const off_t at = static_cast<off_t>(first * IsoBlockBytes) + static_cast<off_t>(done);
            const ssize_t got = pread(fd_, into + done, wanted - done, at);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return false;
            if (got == 0)
                break;
            done += static_cast<std::size_t>(got);
        }
        std::memset(into + done, 0, wanted - done);
        return true;
    }

private:
    int fd_ = -1;
    std::int64_t blocks_ = 0;
};

cdio_log_handler_t DefaultLogHandler = nullptr;

void QuietLogHandler(cdio_log_level_t level, const char message[])
{
    if (level >= CDIO_LOG_ASSERT && DefaultLogHandler)
        DefaultLogHandler(level, message);
}

} // namespace

MediumKind ClassifyMedium(const std::string& source)
{
    if (source.empty())
        return MediumKind::Missing;
    struct stat st {};
    if (stat(source.c_str(), &st) != 0)
        return MediumKind::Missing;
    if (S_ISREG(st.st_mode))
        return MediumKind::DiscImage;
    if (S_ISBLK(st.st_mode)) {
        if (major(st.st_rdev) == ScsiCdromMajor || SysfsSaysOptical(st.st_rdev) || AnswersCdromIoctl(source))
            return MediumKind::OpticalDevice;
        return MediumKind::OtherDevice;
    }
    return MediumKind::Other;
}

bool IsMediumForADrive(const std::string& source)
{
    switch (ClassifyMedium(source)) {
    case MediumKind::OpticalDevice:
    case MediumKind::OtherDevice:
        return true;
    case MediumKind::DiscImage:
        break;
    case MediumKind::Missing:
    case MediumKind::Other:
        return false;
    }
    if (IsDiscTableImage(source))
        return ReadDiscTable(source).table.has_value();
    // Block 16 opens the volume descriptors: ISO 9660 ("CD001") or UDF ("BEA01").
    const int fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    char identifier[6] = {};
    const bool read = ::pread(fd, identifier, sizeof identifier, 16 * 2048) == static_cast<ssize_t>(sizeof identifier);
    ::close(fd);
    return read && (std::memcmp(identifier + 1, "CD001", 5) == 0 || std::memcmp(identifier + 1, "BEA01", 5) == 0);
}

bool IsCdMedium(MediumKind kind)
{
    return kind == MediumKind::OpticalDevice || kind == MediumKind::DiscImage;
}

namespace {

// Where the last session of a disc in a drive starts; 0 for a disc of one
// session (or a drive that does not say).
std::int64_t LastSessionStart(const std::string& device)
{
    const int fd = ::open(device.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return 0;
    cdrom_multisession session {};
    session.addr_format = CDROM_LBA;
    const bool asked = ioctl(fd, CDROMMULTISESSION, &session) == 0;
    ::close(fd);
    return asked && session.xa_flag && session.addr.lba > 0 ? session.addr.lba : 0;
}

// A data track's blocks as its volume addresses them, with the track kept
// open while they are read.
class DataTrackVolume : public IsoBlockSource {
public:
    explicit DataTrackVolume(std::unique_ptr<DataTrack> track) : track_(std::move(track)), blocks_(VolumeBlocksOf(*track_)) {}
    [[nodiscard]] std::int64_t blockCount() const override { return blocks_->blockCount(); }
    [[nodiscard]] bool read(std::int64_t first, std::int64_t count, char* into) override
    {
        return blocks_->read(first, count, into);
    }
    [[nodiscard]] std::int64_t volumeStart() const override { return blocks_->volumeStart(); }

private:
    std::unique_ptr<DataTrack> track_;
    std::unique_ptr<IsoBlockSource> blocks_;
};

// A device's or image file's blocks as its volume addresses them.
std::unique_ptr<IsoBlockSource> VolumeBlocksOfMedium(const std::string& source, MediumKind kind)
{
    if (kind == MediumKind::DiscImage && IsDiscTableImage(source)) {
        OpenedDataTrack opened = OpenDataTrack(source);
        if (!opened.track)
            return nullptr;
        return std::make_unique<DataTrackVolume>(std::move(opened.track));
    }
    auto blocks = std::make_unique<FileBlocks>(source);
    if (kind == MediumKind::OpticalDevice)
        if (const std::int64_t session = LastSessionStart(source); session > 0)
            return std::make_unique<SessionBlocks>(std::move(blocks), session);
    return blocks;
}

} // namespace

CdioHandle OpenDisc(const std::string& source)
{
    QuietCdioLog();
    const MediumKind kind = ClassifyMedium(source);
    if (kind != MediumKind::OpticalDevice && kind != MediumKind::OtherDevice)
        return nullptr;
    return CdioHandle(cdio_open(source.c_str(), DRIVER_DEVICE));
}

namespace {

// The volume the argument's check read of an image file, kept for the
// identification that follows, which takes it.
struct KeptVolume {
    std::string path;
    FileStamp stamp;
    IsoVolume volume;
};

std::optional<KeptVolume>& Kept()
{
    static std::optional<KeptVolume> kept;
    return kept;
}

} // namespace

std::optional<IsoVolume> ReadIsoVolume(const std::string& source, IsoListing listing)
{
    if (std::optional<KeptVolume>& kept = Kept(); kept && kept->path == source) {
        std::optional<KeptVolume> taken = std::move(kept);
        kept.reset();
        if (StampOfFile(source) == taken->stamp && (listing == IsoListing::SizesOnly || taken->volume.rootFiles))
            return std::move(taken->volume);
    }
    // A sheet's table is read only from a regular file, looked at once.
    const MediumKind kind = IsDiscTableImage(source) ? MediumKind::DiscImage : ClassifyMedium(source);
    if (kind == MediumKind::Missing || kind == MediumKind::Other)
        return std::nullopt;
    const std::unique_ptr<IsoBlockSource> blocks = VolumeBlocksOfMedium(source, kind);
    return blocks ? ReadIsoVolume(*blocks, listing) : std::nullopt;
}

std::unique_ptr<IsoBlockSource> OpenBlockSource(const std::string& source)
{
    const MediumKind kind = IsDiscTableImage(source) ? MediumKind::DiscImage : ClassifyMedium(source);
    if (kind == MediumKind::Missing || kind == MediumKind::Other)
        return nullptr;
    return VolumeBlocksOfMedium(source, kind);
}

bool HoldsIsoVolume(const std::string& source)
{
    const std::optional<FileStamp> stamp = StampOfFile(source);
    if (!stamp) {
        // A device by its descriptor alone, a drive's disc in its last session.
        const std::unique_ptr<IsoBlockSource> blocks = VolumeBlocksOfMedium(source, ClassifyMedium(source));
        return blocks && HasIsoVolumeDescriptor(*blocks);
    }
    // An image file is read as identification reads it, and kept for it.
    const std::unique_ptr<IsoBlockSource> blocks = VolumeBlocksOfMedium(source, MediumKind::DiscImage);
    std::optional<IsoVolume> volume = blocks ? ReadIsoVolume(*blocks, IsoListing::SizesOnly) : std::nullopt;
    if (!volume)
        return false;
    Kept() = KeptVolume {source, *stamp, std::move(*volume)};
    return true;
}

std::string DataTrackProblem(const std::string& image)
{
    const OpenedDataTrack opened = OpenDataTrack(image);
    if (!opened.track)
        return opened.problem;
    if (HoldsIsoVolume(image))
        return "";
    return "track " + std::to_string(opened.track->track().number) + " holds no ISO 9660 volume";
}

void QuietCdioLog()
{
    static const bool installed = [] {
        DefaultLogHandler = cdio_log_set_handler(QuietLogHandler);
        return true;
    }();
    (void)installed;
}

} // namespace rivo
