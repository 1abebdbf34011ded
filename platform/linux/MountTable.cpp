// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "MountTable.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace rivo {

namespace {

// The kernel writes blanks, tabs, newlines and backslashes in names as
// three-digit octal escapes.
std::string DecodeMountField(const std::string& field)
{
    std::string decoded;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // Three characters must follow the backslash; a shorter tail, or one that is not octal, is
        // kept as it stands.
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string digits = field.substr(i + 1, 3);
            if (digits.find_first_not_of("01234567") == std::string::npos) {
                // "\040" is octal 40, so 32, a blank. Skipping 3 here and 1 in the loop passes all
                // four characters.
                decoded += static_cast<char>(std::stoi(digits, nullptr, 8));
                i += 3;
                continue;
            }
        }
        decoded += field[i];
    }
    return decoded;
}

std::string CanonicalOrSame(const std::string& path)
{
    std::error_code ec;
    const std::filesystem::path canonical = std::filesystem::canonical(path, ec);
    // A path that cannot be resolved is compared as given.
    return ec ? path : canonical.string();
}

} // namespace

// A file that cannot be opened gives an empty table, with no error reported.
MountTable MountTable::read(const std::string& path)
{
    MountTable table;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string source, mountPoint, type;
        if (!(fields >> source >> mountPoint >> type))
            continue;
        // Decoding comes after the split, since a decoded blank would break a name in two.
        table.entries_.push_back({DecodeMountField(source), DecodeMountField(mountPoint), DecodeMountField(type)});
    }
    return table;
}

// The pointer leads into this table's entries, so it must not outlive the table.
const MountEntry* MountTable::atMountPoint(const std::string& folder) const
{
    const std::string wanted = CanonicalOrSame(folder);
    const MountEntry* found = nullptr;
    for (const MountEntry& entry : entries_) {
        // No early return: later lines are later mounts, and the last match covers those before
        // it.
        if (entry.mountPoint == wanted || entry.mountPoint == folder)
            found = &entry;
    }
    return found;
}

const MountEntry* MountTable::ofDevice(const std::string& device) const
{
    for (const MountEntry& entry : entries_) {
        // Sources such as "tmpfs" are no paths; stat would look for them in the current folder.
        if (entry.source.starts_with('/') && SameFile(entry.source, device))
            return &entry;
    }
    return nullptr;
}

bool SameFile(const std::string& a, const std::string& b)
{
    if (a == b)
        return true;
    struct stat sa {};
    struct stat sb {};
    if (stat(a.c_str(), &sa) != 0 || stat(b.c_str(), &sb) != 0)
        return false;
    // Two nodes of one device can be different inodes, so the device numbers they stand for are
    // compared.
    if (S_ISBLK(sa.st_mode) && S_ISBLK(sb.st_mode))
        return sa.st_rdev == sb.st_rdev;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

} // namespace rivo
