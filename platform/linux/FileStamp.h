// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>

namespace rivo {

// A regular file as it stands: which file, how long, last changed when. Two
// equal stamps say that what was read of the file still holds.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t changed = 0;
    bool operator==(const FileStamp&) const = default;
};

// nullopt for a path that names no regular file.
[[nodiscard]] std::optional<FileStamp> StampOfFile(const std::string& path);

} // namespace rivo
