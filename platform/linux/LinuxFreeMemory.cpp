// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinuxFreeMemory.h"

#include <fstream>
#include <sstream>

namespace rivo {

// Reads the file afresh on each call and turns its MemAvailable figure into bytes; a file that
// cannot be opened gives nullopt.
LinuxFreeMemory::LinuxFreeMemory(std::string meminfoPath) : meminfoPath_(std::move(meminfoPath)) {}

std::optional<std::int64_t> LinuxFreeMemory::freeBytes()
{
    std::ifstream in(meminfoPath_);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.starts_with("MemAvailable:"))
            continue;
        // Skips the 13 characters of the key; "MemAvailable: 2048 kB" yields 2048, then 2,097,152
        // bytes.
        std::istringstream fields(line.substr(13));
        std::int64_t kibibytes = 0;
        if (!(fields >> kibibytes) || kibibytes < 0)
            return std::nullopt;
        return kibibytes * 1024; // the kernel counts in kB
    }
    return std::nullopt;
}

} // namespace rivo
