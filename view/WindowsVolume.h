// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "disc/IsoVolumeReader.h"

#include <cstdint>
#include <optional>
#include <string>

namespace rivo {

// A CD's label and serial number as Windows programs under Wine are told
// them for a drive that holds the disc itself (GetVolumeInformation on a
// CD-ROM device). Of the volume descriptors from block 16 to 19 up to a
// terminator, the one of the highest type counts (a Joliet descriptor over
// the primary one); its label is its volume identifier (UCS-2 for a Joliet
// descriptor, at most 16 characters), trailing blanks removed; its serial
// is its 2048 bytes summed by their place modulo 4, each of the four sums
// kept to a byte, the first sum the highest byte.
struct WindowsVolume {
    std::string label;       // UTF-8
    std::uint32_t serial = 0;
};

// nullopt when no descriptor there is an ISO 9660 one.
[[nodiscard]] std::optional<WindowsVolume> WindowsVolumeOf(IsoBlockSource& medium);

// The serial as the file .windows-serial holds it: eight hexadecimal digits.
[[nodiscard]] std::string SerialText(std::uint32_t serial);

} // namespace rivo
