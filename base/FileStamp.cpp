// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileStamp.h"

namespace rivo {

namespace {

// Turns what stat reports into a stamp of a regular file, and judges from a clock reading whether
// that stamp is old enough to rely on.
std::int64_t Nanoseconds(const struct timespec& time)
{
    return std::int64_t(time.tv_sec) * 1000000000 + time.tv_nsec;
}

} // namespace

FileStamp StampOf(const struct stat& status)
{
    return FileStamp {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino), status.st_size,
                      Nanoseconds(status.st_mtim), Nanoseconds(status.st_ctim)};
}

bool StampVouches(const FileStamp& stamp, std::int64_t lookedAt)
{
    constexpr std::int64_t Quiet = 2'000'000'000;
    // A difference of exactly two seconds still fails, as does the negative one of a change after
    // the look; a lookedAt of zero or less vouches for nothing.
    return lookedAt > 0 && lookedAt - stamp.statusChanged > Quiet;
}

std::optional<FileStamp> StampOfFile(const std::string& path)
{
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return StampOf(status);
}

} // namespace rivo
