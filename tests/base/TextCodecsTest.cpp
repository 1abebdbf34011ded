// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the decoders outside text comes through: broken units become
// U+FFFD one by one and the rest of the text is kept.
#include "base/TextCodecs.h"

#include <gtest/gtest.h>

using namespace rivo;

namespace {

// The UTF-8 bytes of U+FFFD, the mark expected once for each broken unit.
const std::string Replacement = "\xEF\xBF\xBD";

} // namespace

TEST(TextCodecs, Utf16OfEitherOrderKeepsGoingPastBrokenUnits)
{
    struct Case {
        const char* what;
        std::string bigEndian;   // the little-endian form is its byte pairs swapped
        std::string utf8;
    };
    // Each literal carries its length because it holds NUL bytes: built from the bare pointer,
    // "\x00G\x00O" would end at its first byte and be empty.
    const Case cases[] = {
        {"plain", std::string("\x00G\x00O", 4), "GO"},
        {"beyond ASCII", std::string("\x00\xE9\x20\xAC", 4), "\xC3\xA9\xE2\x82\xAC"},
        {"a surrogate pair", std::string("\xD8\x3D\xDE\x00", 4), "\xF0\x9F\x98\x80"},
        {"a high surrogate alone", std::string("\xD8\x3D\x00X", 4), Replacement + "X"},
        {"a low surrogate alone", std::string("\xDE\x00\x00X", 4), Replacement + "X"},
        {"a high surrogate at the end", std::string("\x00X\xD8\x3D", 4), "X" + Replacement},
        {"an odd last byte", std::string("\x00X\x00", 3), "X"},
    };
    for (const Case& c : cases) {
        std::string littleEndian = c.bigEndian;
        // The bound i + 1 < size leaves an odd last byte where it is: of three bytes only the
        // first two change places, so both orders end in the same half unit, which gives no
        // output.
        for (std::size_t i = 0; i + 1 < littleEndian.size(); i += 2)
            std::swap(littleEndian[i], littleEndian[i + 1]);
        EXPECT_EQ(Utf16ToUtf8(c.bigEndian, true), c.utf8) << c.what;
        EXPECT_EQ(Utf16ToUtf8(littleEndian, false), c.utf8) << c.what;
    }
}

TEST(TextCodecs, Utf8KeepsWellFormedSequencesAndReplacesEachBrokenByte)
{
    EXPECT_EQ(Utf8WithReplacements("caf\xC3\xA9 \xF0\x9F\x98\x80"), "caf\xC3\xA9 \xF0\x9F\x98\x80");
    // The mark stands for a byte here, not for a sequence: C0 AF, an overlong slash, gives two,
    // and ED A0 80, which would be U+D800, gives three.
    EXPECT_EQ(Utf8WithReplacements("a\xC0\xAFz"), "a" + Replacement + Replacement + "z") << "an overlong form";
    EXPECT_EQ(Utf8WithReplacements("a\xED\xA0\x80"), "a" + Replacement + Replacement + Replacement) << "a surrogate";
    EXPECT_EQ(Utf8WithReplacements("a\xE2\x82"), "a" + Replacement + Replacement) << "cut short";
    EXPECT_EQ(Utf8WithReplacements("\xF5\x80\x80\x80"), Replacement + Replacement + Replacement + Replacement) << "past U+10FFFF";
}
