// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks a data sector's raw form as a drive writes it: sync, header in BCD,
// and an EDC and ECC that the standard's checks accept (the CRC's residue,
// every P and Q vector a Reed-Solomon codeword with zero syndromes).
#include "disc/RawSector.h"

#include <gtest/gtest.h>

#include <vector>

using namespace rivo;

namespace {

// GF(2^8) with x^8 + x^4 + x^3 + x^2 + 1, as the ECC uses it.
std::uint8_t Times(std::uint8_t a, std::uint8_t b)
{
    std::uint8_t product = 0;
    for (; b; b >>= 1) {
        if (b & 1)
            product ^= a;
        a = static_cast<std::uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1D : 0));
    }
    return product;
}

// The syndromes of one codeword, c0 first: sum c_i and sum c_i * alpha^(n-1-i).
std::pair<std::uint8_t, std::uint8_t> Syndromes(const std::vector<std::uint8_t>& word)
{
    std::uint8_t s0 = 0;
    std::uint8_t s1 = 0;
    for (const std::uint8_t c : word) {
        s0 ^= c;
        s1 = static_cast<std::uint8_t>(Times(s1, 2) ^ c);
    }
    return {s0, s1};
}

// The EDC's CRC run on its own bit by bit, over the bytes and the EDC after them.
std::uint32_t CrcResidue(const std::uint8_t* bytes, std::size_t size)
{
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ ((crc & 1) ? 0xD8018001u : 0);
    }
    return crc;
}

} // namespace

TEST(RawSector, SyncHeaderEdcAndEccAreADrives)
{
    std::array<std::uint8_t, UserDataBytes> data {};
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(i * 7 + 3);
    std::array<std::uint8_t, RawSectorBytes> raw {};
    // Sector 4711 lies at 00:64:61 + 150 = 01:04:61.
    EncodeMode1Sector(4711, data, raw);

    EXPECT_EQ(raw[0], 0);
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(raw[static_cast<std::size_t>(i)], 0xFF);
    EXPECT_EQ(raw[11], 0);
    EXPECT_EQ(raw[12], 0x01);
    EXPECT_EQ(raw[13], 0x04);
    EXPECT_EQ(raw[14], 0x61);
    EXPECT_EQ(raw[15], 1);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), raw.begin() + 16));
    EXPECT_EQ(CrcResidue(raw.data(), 2068), 0u) << "the EDC";
    for (std::size_t i = 2068; i < 2076; ++i)
        EXPECT_EQ(raw[i], 0);

    // P: 86 vectors of 24 bytes 86 apart from the header on, with their 2 parity bytes.
    const std::uint8_t* from = raw.data() + 12;
    for (std::size_t major = 0; major < 86; ++major) {
        std::vector<std::uint8_t> word;
        for (std::size_t minor = 0; minor < 26; ++minor)
            word.push_back(from[minor * 86 + major]);
        EXPECT_EQ(Syndromes(word), (std::pair<std::uint8_t, std::uint8_t>{0, 0})) << "P " << major;
    }
    // Q: 52 diagonals of 43 bytes, each step 88 on in the 2236 bytes up to Q, then 2 parity bytes.
    for (std::size_t major = 0; major < 52; ++major) {
        std::vector<std::uint8_t> word;
        std::size_t index = (major >> 1) * 86 + (major & 1);
        for (std::size_t minor = 0; minor < 43; ++minor, index = (index + 88) % 2236)
            word.push_back(from[index]);
        word.push_back(from[2236 + major]);
        word.push_back(from[2236 + 52 + major]);
        EXPECT_EQ(Syndromes(word), (std::pair<std::uint8_t, std::uint8_t>{0, 0})) << "Q " << major;
    }

    // One changed byte of data changes the EDC and the parity.
    std::array<std::uint8_t, RawSectorBytes> changed {};
    data[100] ^= 1;
    EncodeMode1Sector(4711, data, changed);
    EXPECT_NE(std::vector(changed.begin() + 2064, changed.end()), std::vector(raw.begin() + 2064, raw.end()));
}
