// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An ISO image as the raw data track of a cue/bin image, from the disc's
// start: each 2048-byte block inside a 2352-byte Mode 1 sector (sync, header
// with the block's address, mode, data, zeroed EDC/ECC).

#include <cstddef>
#include <string>
#include <string_view>

inline std::string RawDataTrack(std::string_view blocks)
{
    std::string raw;
    const std::string sync = std::string(1, '\0') + std::string(10, '\xff') + std::string(1, '\0');
    for (std::size_t at = 0; at + 2048 <= blocks.size(); at += 2048) {
        const std::size_t address = at / 2048 + 150;
        raw += sync;
        raw += static_cast<char>(address / 4500);
        raw += static_cast<char>(address / 75 % 60);
        raw += static_cast<char>(address % 75);
        raw += '\x01';
        raw += blocks.substr(at, 2048);
        raw += std::string(288, '\0');
    }
    return raw;
}
