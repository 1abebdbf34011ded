// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace rivo {

inline constexpr std::size_t UserDataBytes = 2048;
inline constexpr std::size_t RawSectorBytes = 2352;

// A data sector as a drive writes it on a CD (Mode 1): the sync pattern,
// the header with the sector's address (its number after the 2-second
// lead-in, as minutes, seconds and frames in BCD) and mode, the 2048 bytes
// of user data, their EDC (CRC-32 of everything before it) and the two
// Reed-Solomon parity blocks (P and Q) of the ECC. This is the raw form dump
// lists hash a data track in.
void EncodeMode1Sector(std::uint32_t sector, std::span<const std::uint8_t, UserDataBytes> data,
                       std::span<std::uint8_t, RawSectorBytes> raw);

} // namespace rivo
