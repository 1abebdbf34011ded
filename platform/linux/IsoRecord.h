// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

namespace rivo {

// An ISO 9660 directory record's layout (ECMA-119 9.1), as both readers of
// a volume's directories see it.
inline constexpr std::size_t RecordExtent = 2;
inline constexpr std::size_t RecordDataLength = 10;
inline constexpr std::size_t RecordFlags = 25;
inline constexpr std::size_t RecordNameLength = 32;
inline constexpr std::size_t RecordName = 33;
inline constexpr unsigned char FlagDirectory = 0x02;

// The little-endian half of a both-endian 32-bit field.
[[nodiscard]] inline std::uint32_t LittleEndian32(const unsigned char* bytes)
{
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

} // namespace rivo
