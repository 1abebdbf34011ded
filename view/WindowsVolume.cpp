// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowsVolume.h"

#include "core/LegacyText.h"

#include <cstdio>
#include <cstring>

namespace rivo {

namespace {

// Works out the label and serial number that a CD's volume descriptors yield. WindowsVolumeOf
// scans the descriptor blocks, keeps a copy of the one that counts and takes both values from that
// copy, so they cannot come from different descriptors. SerialText then formats the serial.
constexpr std::int64_t FirstDescriptor = 16;
constexpr std::int64_t LastDescriptor = 19;
constexpr unsigned char SetTerminator = 0xFF;

// Bytes 88 to 90 hold the escape sequence %/@, %/C or %/E, which marks Joliet level 1, 2 or 3.
bool IsJolietDescriptor(const unsigned char* descriptor)
{
    return descriptor[88] == 0x25 && descriptor[89] == 0x2F &&
           (descriptor[90] == 0x40 || descriptor[90] == 0x43 || descriptor[90] == 0x45);
}

void TrimBlanks(std::string& text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
}

std::string LabelOf(const unsigned char* descriptor)
{
    std::string label;
    if (IsJolietDescriptor(descriptor)) {
        for (std::size_t i = 0; i < 16; ++i) {
            char32_t c = char32_t(descriptor[40 + 2 * i]) << 8 | descriptor[41 + 2 * i];
            if (c == 0)
                break;
            if (c >= 0xD800 && c < 0xE000)
                c = 0xFFFD;
            AppendUtf8(label, c);
        }
    } else {
        label.assign(reinterpret_cast<const char*>(descriptor + 40), strnlen(reinterpret_cast<const char*>(descriptor + 40), 32));
    }
    TrimBlanks(label);
    return label;
}

} // namespace

std::optional<WindowsVolume> WindowsVolumeOf(IsoBlockSource& medium)
{
    unsigned char block[IsoBlockBytes];
    unsigned char best[IsoBlockBytes];
    unsigned char bestType = 0;
    for (std::int64_t at = FirstDescriptor; at <= LastDescriptor && at < medium.blockCount(); ++at) {
        if (!medium.read(at, 1, reinterpret_cast<char*>(block)))
            break;
        const unsigned char type = block[0];
        if (type == SetTerminator)
            break;
        // Strictly greater, so the first of equal types is kept and type 0, a boot record, is
        // never chosen.
        if (type > bestType) {
            bestType = type;
            std::memcpy(best, block, sizeof best);
        }
    }
    // A High Sierra disc ("CDROM") is no ISO 9660 one to Wine either.
    const unsigned char* descriptor = best;
    // The signature is checked on the chosen block only, not during the scan.
    if (bestType == 0 || std::memcmp(descriptor + 1, "CD001", 5) != 0)
        return std::nullopt;
    unsigned char sum[4] = {};
    // A block of 01 43 44 30 30 31 01 00 followed by zeros sums to 31 74 45 30, so its serial is
    // 31744530.
    for (std::size_t i = 0; i < IsoBlockBytes; ++i)
        sum[i % 4] = static_cast<unsigned char>(sum[i % 4] + descriptor[i]);
    WindowsVolume volume;
    volume.label = LabelOf(descriptor);
    volume.serial = std::uint32_t(sum[0]) << 24 | std::uint32_t(sum[1]) << 16 | std::uint32_t(sum[2]) << 8 | sum[3];
    return volume;
}

std::string SerialText(std::uint32_t serial)
{
    char text[9];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(serial));
    return text;
}

} // namespace rivo
