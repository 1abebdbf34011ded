// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>

namespace rivo {

// A regular file as it stands: which file, how long, last changed when (its
// contents, and its inode, which every write and every change of the times
// moves on; both in nanoseconds). Two equal stamps say that what was read of
// the file still holds.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t changed = 0;         // modification time
    std::int64_t statusChanged = 0;   // inode change time, which no program can set
    bool operator==(const FileStamp&) const = default;
};


// nullopt for a path that names no regular file.
[[nodiscard]] std::optional<FileStamp> StampOfFile(const std::string& path);

// The stamp of a file as stat or fstat gave it.
[[nodiscard]] FileStamp StampOf(const struct stat& status);

// Whether a stamp taken when the clock said `lookedAt` (nanoseconds since the
// epoch, as the stamp's times) vouches for what is read of the file after it.
// A write sets the file's inode-change time to the clock's time, but only as
// finely as the clock ticks and the file system keeps times, which no call
// tells: a write right after the look may leave the time as it was. So a
// file changed within the two seconds before the look (FAT's grain, the
// coarsest there is), or after it, has no stamp to go by.
[[nodiscard]] bool StampVouches(const FileStamp& stamp, std::int64_t lookedAt);

} // namespace rivo
