// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "RawSector.h"

#include <cstring>

namespace rivo {

namespace {

constexpr std::uint32_t LeadInSectors = 150;

struct Tables {
    std::array<std::uint32_t, 256> edc {};
    std::array<std::uint8_t, 256> forward {};    // multiplication by x in GF(2^8), x^8 + x^4 + x^3 + x^2 + 1
    std::array<std::uint8_t, 256> backward {};   // division by x + 1

    constexpr Tables()
    {
        for (std::uint32_t i = 0; i < 256; ++i) {
            const std::uint32_t doubled = (i << 1) ^ ((i & 0x80) ? 0x11D : 0);
            forward[i] = static_cast<std::uint8_t>(doubled);
            backward[i ^ doubled] = static_cast<std::uint8_t>(i);
            std::uint32_t crc = i;
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ ((crc & 1) ? 0xD8018001 : 0);
            edc[i] = crc;
        }
    }
};

constexpr Tables Lookup;

std::uint8_t Bcd(std::uint32_t value)
{
    return static_cast<std::uint8_t>((value / 10) << 4 | (value % 10));
}

// One parity block: for each of majorCount vectors the two parity bytes of
// the Reed-Solomon code over minorCount bytes taken minorStep apart.
void Parity(const std::uint8_t* source, std::size_t majorCount, std::size_t minorCount, std::size_t majorStep,
            std::size_t minorStep, std::uint8_t* parity)
{
    const std::size_t size = majorCount * minorCount;
    for (std::size_t major = 0; major < majorCount; ++major) {
        std::size_t index = (major >> 1) * majorStep + (major & 1);
        std::uint8_t a = 0;
        std::uint8_t b = 0;
        for (std::size_t minor = 0; minor < minorCount; ++minor) {
            const std::uint8_t byte = source[index];
            index += minorStep;
            if (index >= size)
                index -= size;
            a = Lookup.forward[a ^ byte];
            b ^= byte;
        }
        a = Lookup.backward[Lookup.forward[a] ^ b];
        parity[major] = a;
        parity[major + majorCount] = a ^ b;
    }
}

} // namespace

void EncodeMode1Sector(std::uint32_t sector, std::span<const std::uint8_t, UserDataBytes> data,
                       std::span<std::uint8_t, RawSectorBytes> raw)
{
    std::uint8_t* out = raw.data();
    out[0] = 0;
    std::memset(out + 1, 0xFF, 10);
    out[11] = 0;
    const std::uint32_t address = sector + LeadInSectors;
    out[12] = Bcd(address / (60 * 75));
    out[13] = Bcd(address / 75 % 60);
    out[14] = Bcd(address % 75);
    out[15] = 1;
    std::memcpy(out + 16, data.data(), UserDataBytes);
    std::uint32_t edc = 0;
    for (std::size_t i = 0; i < 16 + UserDataBytes; ++i)
        edc = (edc >> 8) ^ Lookup.edc[(edc ^ out[i]) & 0xFF];
    for (int i = 0; i < 4; ++i)
        out[2064 + i] = static_cast<std::uint8_t>(edc >> (8 * i));
    std::memset(out + 2068, 0, 8);
    // P covers the header to the zero bytes; Q covers that and P.
    Parity(out + 12, 86, 24, 2, 86, out + 2076);
    Parity(out + 12, 52, 43, 86, 88, out + 2248);
}

} // namespace rivo
