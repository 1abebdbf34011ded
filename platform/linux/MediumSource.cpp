// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "MediumSource.h"

#include "TrackSheet.h"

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

namespace {

// Decides what kind of medium a path names and opens it as a run of ISO 9660 blocks.
// ClassifyMedium goes by the file's type and FormatOf by an image's name; plain images and devices
// are then read directly through FileBlocks, while sheets, cdrdao tables and Nero images go
// through OpenDisc and libcdio. The functions that open a medium for reading install the quiet log
// handler first, so that libcdio's messages are already filtered when it opens something.
constexpr unsigned ScsiCdromMajor = 11;

bool EqualIgnoringAsciiCase(const std::string& a, const std::string& b)
{
    // The sizes are compared first because std::equal reads as many characters of b as a has.
    // tolower is undefined for negative values, hence the casts.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// "disc.bin" -> "disc.cue", "DISC.BIN" -> "DISC.CUE", as libcdio pairs them.
std::string CueSheetOfBin(const std::string& bin)
{
    // Cuts exactly three characters, so the name must end in a three-letter extension; FormatOf
    // lets only "bin" and "BIN" come here.
    return bin.substr(0, bin.size() - 3) + (bin.ends_with("BIN") ? "CUE" : "cue");
}

bool SysfsSaysOptical(dev_t device)
{
    // Device 11:0 is looked up at /sys/dev/block/11:0/device/type. If that file is missing the
    // extraction fails and the answer is false.
    std::ifstream in("/sys/dev/block/" + std::to_string(major(device)) + ":" + std::to_string(minor(device)) +
                     "/device/type");
    int type = -1;
    return (in >> type) && type == 5; // SCSI peripheral type: CD/DVD
}

bool AnswersCdromIoctl(const std::string& device)
{
    // O_NONBLOCK lets an optical drive be opened with no disc in it.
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
    explicit FileBlocks(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
    {
        if (fd_ < 0)
            return;
        struct stat st {};
        if (fstat(fd_, &st) != 0)
            return;
        // st_size is 0 for a block device, so its size comes from a seek to the end.
        const off_t bytes = S_ISREG(st.st_mode) ? st.st_size : lseek(fd_, 0, SEEK_END);
        // Rounded up so that a partial last block counts: 5000 bytes give (5000 + 2047) / 2048 = 3
        // blocks. After any failure above, the count stays 0.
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
            // pread may be interrupted or return less than asked for; the loop goes on from done
            // until the range is full or the file ends.
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return false;
            if (got == 0)
                break;
            done += static_cast<std::size_t>(got);
        }
        // For a file of 5000 bytes, block 2 gets the 904 bytes left after 4096 and then 1144
        // zeros.
        std::memset(into + done, 0, wanted - done);
        return true;
    }

private:
    int fd_ = -1;
    std::int64_t blocks_ = 0;
};

// The data blocks of a disc that libcdio reads: a cue sheet's, a cdrdao
// table's or a Nero image's tracks, or a drive.
class DiscBlocks : public IsoBlockSource {
public:
    // The disc is borrowed, not closed here, and must outlive this object. When libcdio cannot
    // tell the last sector the count stays 0, and a read of one block or more is refused.
    explicit DiscBlocks(CdIo_t* disc) : disc_(disc)
    {
        const lsn_t last = cdio_get_disc_last_lsn(disc);
        if (last != CDIO_INVALID_LSN && last > 0)
            blocks_ = last;
    }

    [[nodiscard]] std::int64_t blockCount() const override { return blocks_; }

    [[nodiscard]] bool read(std::int64_t first, std::int64_t count, char* into) override
    {
        if (first < 0 || count < 0 || first + count > blocks_)
            return false;
        return cdio_read_data_sectors(disc_, into, static_cast<lsn_t>(first), IsoBlockBytes,
                                      static_cast<uint32_t>(count)) == DRIVER_OP_SUCCESS;
    }

private:
    CdIo_t* disc_;
    std::int64_t blocks_ = 0;
};

enum class ImageFormat {
    IsoImage, // plain 2048-byte blocks: .iso, .img and any other name
    CueSheet,
    BinOfCueSheet, // the .bin a cue sheet of the same name describes
    TocFile,
    NeroImage,
};

// The image's name decides how it is read, as libcdio's own choice by
// name does; nothing is read to guess.
ImageFormat FormatOf(const std::string& source)
{
    const std::size_t dot = source.rfind('.');
    // A dot before the last slash belongs to a folder: "/discs/v1.2/game" has no extension and is
    // taken as a plain image.
    if (dot == std::string::npos || source.find('/', dot) != std::string::npos)
        return ImageFormat::IsoImage;
    const std::string extension = source.substr(dot + 1);
    if (extension == "cue" || extension == "CUE")
        return ImageFormat::CueSheet;
    // A .bin without its sheet beside it falls through to the plain image format.
    if ((extension == "bin" || extension == "BIN") &&
        ClassifyMedium(CueSheetOfBin(source)) == MediumKind::DiscImage)
        return ImageFormat::BinOfCueSheet;
    if (EqualIgnoringAsciiCase(extension, "toc"))
        return ImageFormat::TocFile;
    if (EqualIgnoringAsciiCase(extension, "nrg"))
        return ImageFormat::NeroImage;
    return ImageFormat::IsoImage;
}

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
    // stat follows symbolic links, so a link to a drive is classed as the drive.
    if (stat(source.c_str(), &st) != 0)
        return MediumKind::Missing;
    if (S_ISREG(st.st_mode))
        return MediumKind::DiscImage;
    if (S_ISBLK(st.st_mode)) {
        // The device is opened for the ioctl only when its major number and sysfs have not settled
        // the matter.
        if (major(st.st_rdev) == ScsiCdromMajor || SysfsSaysOptical(st.st_rdev) || AnswersCdromIoctl(source))
            return MediumKind::OpticalDevice;
        return MediumKind::OtherDevice;
    }
    return MediumKind::Other;
}

bool IsMediumForADrive(const std::string& source)
{
    // A block device is accepted without a look at its contents, so an empty drive qualifies; an
    // image must show that it can be read.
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
    switch (FormatOf(source)) {
    case ImageFormat::CueSheet:
        return IsReadableCueSheet(source);
    case ImageFormat::BinOfCueSheet:
        return IsReadableCueSheet(CueSheetOfBin(source));
    case ImageFormat::TocFile:
        return IsReadableTocFile(source);
    case ImageFormat::NeroImage:
        return IsReadableNrgImage(source);
    case ImageFormat::IsoImage:
        break;
    }
    // Block 16 opens the volume descriptors: ISO 9660 ("CD001") or UDF ("BEA01").
    const int fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    char identifier[6] = {};
    // The block starts at byte 32768 and its first byte is the descriptor's type, so the
    // identifiers are compared from byte 1. A file too short for the read is refused.
    const bool read = ::pread(fd, identifier, sizeof identifier, 16 * 2048) == static_cast<ssize_t>(sizeof identifier);
    ::close(fd);
    return read && (std::memcmp(identifier + 1, "CD001", 5) == 0 || std::memcmp(identifier + 1, "BEA01", 5) == 0);
}

bool IsCdMedium(MediumKind kind)
{
    return kind == MediumKind::OpticalDevice || kind == MediumKind::DiscImage;
}

CdioHandle OpenDisc(const std::string& source)
{
    QuietCdioLog();
    switch (ClassifyMedium(source)) {
    case MediumKind::OpticalDevice:
    case MediumKind::OtherDevice:
        return CdioHandle(cdio_open(source.c_str(), DRIVER_DEVICE));
    case MediumKind::DiscImage:
        switch (FormatOf(source)) {
        case ImageFormat::CueSheet:
            // The sheet is checked before libcdio gets it; one that fails the check gives a null
            // handle, just as a failed open does.
            return IsReadableCueSheet(source) ? CdioHandle(cdio_open_cue(source.c_str())) : nullptr;
        case ImageFormat::BinOfCueSheet: {
            const std::string sheet = CueSheetOfBin(source);
            return IsReadableCueSheet(sheet) ? CdioHandle(cdio_open_cue(sheet.c_str())) : nullptr;
        }
        case ImageFormat::TocFile:
            return IsReadableTocFile(source) ? CdioHandle(cdio_open_cdrdao(source.c_str())) : nullptr;
        case ImageFormat::NeroImage:
            return IsReadableNrgImage(source) ? CdioHandle(cdio_open_nrg(source.c_str())) : nullptr;
        case ImageFormat::IsoImage:
            // A plain image is not opened through libcdio; ReadIsoVolume and OpenBlockSource read
            // it with FileBlocks instead of calling this.
            return nullptr;
        }
        return nullptr;
    default:
        return nullptr;
    }
}

std::optional<IsoVolume> ReadIsoVolume(const std::string& source)
{
    QuietCdioLog();
    const MediumKind kind = ClassifyMedium(source);
    if (kind == MediumKind::Missing || kind == MediumKind::Other)
        return std::nullopt;
    // Cue sheets, cdrdao tables and Nero images hold the file system inside
    // a data track that libcdio reads.
    if (kind == MediumKind::DiscImage && FormatOf(source) != ImageFormat::IsoImage) {
        CdioHandle disc = OpenDisc(source);
        if (!disc)
            return std::nullopt;
        // blocks only borrows the disc, which as the earlier local is destroyed after it.
        DiscBlocks blocks(disc.get());
        return ReadIsoVolume(blocks);
    }
    FileBlocks blocks(source);
    return ReadIsoVolume(blocks);
}

namespace {

// A disc libcdio opened, with its data blocks.
class OpenedDiscBlocks : public IsoBlockSource {
public:
    explicit OpenedDiscBlocks(CdioHandle disc) : disc_(std::move(disc)), blocks_(disc_.get()) {}
    [[nodiscard]] std::int64_t blockCount() const override { return blocks_.blockCount(); }
    [[nodiscard]] bool read(std::int64_t first, std::int64_t count, char* into) override
    {
        return blocks_.read(first, count, into);
    }

private:
    // Must stay declared before blocks_: members are initialised in this order, and blocks_ is
    // built from the handle's pointer and uses it as long as it lives.
    CdioHandle disc_;
    DiscBlocks blocks_;
};

} // namespace

std::unique_ptr<IsoBlockSource> OpenBlockSource(const std::string& source)
{
    QuietCdioLog();
    const MediumKind kind = ClassifyMedium(source);
    if (kind == MediumKind::Missing || kind == MediumKind::Other)
        return nullptr;
    // The caller keeps the source beyond this call, so the disc moves into it; the bare DiscBlocks
    // that ReadIsoVolume uses would be left with a closed disc.
    if (kind == MediumKind::DiscImage && FormatOf(source) != ImageFormat::IsoImage) {
        CdioHandle disc = OpenDisc(source);
        return disc ? std::make_unique<OpenedDiscBlocks>(std::move(disc)) : nullptr;
    }
    // Not null even when the file cannot be opened; such a source has a block count of 0 and
    // refuses its reads.
    return std::make_unique<FileBlocks>(source);
}

void QuietCdioLog()
{
    // A static's initialiser runs once, also when threads meet here. A second installation would
    // get QuietLogHandler back as the previous handler, and it would then pass grave messages to
    // itself without end.
    static const bool installed = [] {
        DefaultLogHandler = cdio_log_set_handler(QuietLogHandler);
        return true;
    }();
    (void)installed;
}
