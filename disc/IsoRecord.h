// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace rivo {

// An ISO 9660 directory record's layout (ECMA-119 9.1), as both readers of
// a volume's directories see it.
inline constexpr std::size_t RecordExtent = 2;
inline constexpr std::size_t RecordDataLength = 10;
inline constexpr std::size_t RecordFlags = 25;
inline constexpr std::size_t RecordNameLength = 32;
inline constexpr std::size_t RecordName = 33;
inline constexpr unsigned char FlagDirectory = 0x02;
// The file goes on in the next record of the same name (a file of several extents).
inline constexpr unsigned char FlagMultiExtent = 0x80;

// The little-endian half of a both-endian 32-bit field.
[[nodiscard]] inline std::uint32_t LittleEndian32(const unsigned char* bytes)
{
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

// System Use fields (SUSP): a two-letter signature, the field's length, a
// version, then its data.
[[nodiscard]] inline bool IsField(const unsigned char* field, std::string_view signature)
{
    return field[0] == static_cast<unsigned char>(signature[0]) && field[1] == static_cast<unsigned char>(signature[1]);
}

// Hands each whole field of a record's (or a continuation area's) System
// Use area to visit(field, length), in order, until a field is shorter
// than its header or would run past the area, an ST field ends the area,
// or visit returns false.
template <typename Visit>
void ForEachSystemUseField(const unsigned char* fields, std::size_t length, Visit visit)
{
    for (std::size_t at = 0; at + 4 <= length;) {
        const unsigned char* field = fields + at;
        const std::size_t fieldLength = field[2];
        if (fieldLength < 4 || at + fieldLength > length || IsField(field, "ST") || !visit(field, fieldLength))
            return;
        at += fieldLength;
    }
}

// The part of a name a Rock Ridge NM field holds (none for the fields that
// stand for "." and "..").
[[nodiscard]] inline bool IsNamePart(const unsigned char* field, std::size_t fieldLength)
{
    return IsField(field, "NM") && fieldLength >= 5 && (field[4] & 0x06) == 0;
}

} // namespace rivo
