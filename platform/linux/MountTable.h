// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace rivo {

struct MountEntry {
    std::string source;      // device or pseudo name, escapes decoded
    std::string mountPoint;
    std::string type;        // "iso9660", "udf", "ext4", ...

    bool operator==(const MountEntry&) const = default;
};

// The mounted file systems as the kernel lists them (/proc/self/mounts).
class MountTable {
public:
    [[nodiscard]] static MountTable read(const std::string& path = "/proc/self/mounts");

    // The file system visible at a folder (the last one mounted there).
    [[nodiscard]] const MountEntry* atMountPoint(const std::string& folder) const;
    // Where a device is mounted (its first mount).
    [[nodiscard]] const MountEntry* ofDevice(const std::string& device) const;

private:
    std::vector<MountEntry> entries_;
};

// Both names reach the same file or device (same inode, or same device
// number for device nodes); plain text equality when either is missing.
[[nodiscard]] bool SameFile(const std::string& a, const std::string& b);

} // namespace rivo
