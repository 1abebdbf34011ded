// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ViewBlocks.h"

#include "disc/DiscTracks.h"
#include "disc/MediumSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rivo {

namespace {

// An ISO 9660 image file: block n at byte n * 2048; a last partial block
// reads as if padded with zeros.
class IsoFileBlocks : public ViewBlocks {
public:
    explicit IsoFileBlocks(int fd, std::int64_t bytes)
        : fd_(fd), bytes_(bytes), blocks_((bytes + IsoBlockBytes - 1) / IsoBlockBytes)
    {
    }
    ~IsoFileBlocks() override { ::close(fd_); }
    IsoFileBlocks(const IsoFileBlocks&) = delete;
    IsoFileBlocks& operator=(const IsoFileBlocks&) = delete;

    [[nodiscard]] std::int64_t blockCount() const override { return blocks_; }

    [[nodiscard]] bool read(std::int64_t first, std::int64_t count, char* into) override
    {
        if (first < 0 || count < 0 || first > blocks_ - count)
            return false;
        const std::size_t wanted = static_cast<std::size_t>(count * IsoBlockBytes);
        std::size_t done = 0;
        while (done < wanted) {
            const ssize_t got = pread(fd_, into + done, wanted - done, static_cast<off_t>(first * IsoBlockBytes + done));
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

    [[nodiscard]] std::optional<FilePlace> place(std::int64_t first, std::int64_t count) const override
    {
        if (first < 0 || count < 0 || first > blocks_ - count || (first + count) * IsoBlockBytes > bytes_)
            return std::nullopt;
        return FilePlace {fd_, first * IsoBlockBytes};
    }
    [[nodiscard]] bool concurrent() const override { return true; }

private:
    const int fd_;
    const std::int64_t bytes_;
    const std::int64_t blocks_;
};

// A cue sheet's, cdrdao table's or Nero image's data track, read through
// the disc reader's own source of its volume (its sector layout, its
// session's start); never a file place.
class ReaderBlocks : public ViewBlocks {
public:
    explicit ReaderBlocks(std::unique_ptr<IsoBlockSource> source) : source_(std::move(source)) {}
    [[nodiscard]] std::int64_t blockCount() const override { return source_->blockCount(); }
    [[nodiscard]] bool read(std::int64_t first, std::int64_t count, char* into) override
    {
        if (first < 0 || count < 0 || first > blockCount() - count)
            return false;
        return source_->read(first, count, into);
    }
    [[nodiscard]] std::int64_t volumeStart() const override { return source_->volumeStart(); }
    [[nodiscard]] std::optional<FilePlace> place(std::int64_t, std::int64_t) const override { return std::nullopt; }
    // The data track's reads may come from several threads at once (DiscTracks.h).
    [[nodiscard]] bool concurrent() const override { return true; }

private:
    std::unique_ptr<IsoBlockSource> source_;
};

} // namespace

std::unique_ptr<ViewBlocks> OpenViewBlocks(const std::string& image)
{
    if (ClassifyMedium(image) != MediumKind::DiscImage)
        return nullptr;
    if (IsDiscTableImage(image)) {
        std::unique_ptr<IsoBlockSource> source = OpenBlockSource(image);
        return source ? std::make_unique<ReaderBlocks>(std::move(source)) : nullptr;
    }
    // Opened without blocking and read only when it is a regular file:
    // whatever replaced the path since it was looked at.
    const int fd = ::open(image.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<IsoFileBlocks>(fd, static_cast<std::int64_t>(st.st_size));
}

} // namespace rivo
