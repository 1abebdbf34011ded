// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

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

} // namespace rivo
