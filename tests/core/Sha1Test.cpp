// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks SHA-1 against the published test vectors, fed whole and in pieces.
#include "core/Sha1.h"

#include <gtest/gtest.h>

using namespace rivo;

TEST(Sha1, PublishedVectors)
{
    EXPECT_EQ(HexOf(Sha1Of("")), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(HexOf(Sha1Of("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(HexOf(Sha1Of("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
              "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
    // A million 'a', in pieces that cross the 64-byte blocks unevenly.
    Sha1 sha;
    const std::string piece(997, 'a');
    std::size_t fed = 0;
    for (; fed + piece.size() <= 1'000'000; fed += piece.size())
        sha.update(piece.data(), piece.size());
    sha.update(piece.data(), 1'000'000 - fed);
    EXPECT_EQ(HexOf(sha.digest()), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
}

TEST(Sha1, HexDigitsBothWays)
{
    const Sha1Digest digest = Sha1Of("abc");
    EXPECT_EQ(Sha1FromHex("A9993E364706816ABA3E25717850C26C9CD0D89D"), digest);
    EXPECT_EQ(Sha1FromHex(HexOf(digest)), digest);
    for (const char* wrong : {"", "a9993e36", "g9993e364706816aba3e25717850c26c9cd0d89d",
                              "a9993e364706816aba3e25717850c26c9cd0d89d00"})
        EXPECT_FALSE(Sha1FromHex(wrong)) << wrong;
}
