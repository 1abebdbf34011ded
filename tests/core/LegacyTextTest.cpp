// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks that 8-bit text reads as Windows-1252, UTF-8 stays UTF-8, and that
// an edited text is stored without losing a character.
#include "core/LegacyText.h"

#include <gtest/gtest.h>

using namespace rivo;

TEST(LegacyText, ValidUtf8MeansWellFormedSequences)
{
    struct Case {
        std::string bytes;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {"plain ASCII", true},
        {"Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x92\xBF", true},
        {"Caf\xE9", false},
        {"\xC3", false},              // cut short
        {"\xC0\xAF", false},          // overlong "/"
        {"\xED\xA0\x80", false},      // a surrogate
        {"\xF4\x90\x80\x80", false},  // past U+10FFFF
        {"\x80", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.bytes;
}

TEST(LegacyText, EightBitTextReadsAsWindows1252)
{
    EXPECT_EQ(DecodeText("Caf\xE9"), "Caf\xC3\xA9");
    EXPECT_EQ(DecodeText("\x80 \x93quoted\x94 \x9F"), "\xE2\x82\xAC \xE2\x80\x9Cquoted\xE2\x80\x9D \xC5\xB8");
    EXPECT_EQ(DecodeText("Caf\xC3\xA9"), "Caf\xC3\xA9");
    // Unassigned bytes read as the control character of their number.
    EXPECT_EQ(DecodeText("\x81\x8D\x8F\x90\x9D"), "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D");
}

TEST(LegacyText, EveryByteReadsAndWritesBackTheSame)
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    ASSERT_EQ(EncodingOf(all), TextEncoding::Windows1252);
    EXPECT_EQ(EncodeText(DecodeText(all), TextEncoding::Windows1252), all);
}

TEST(LegacyText, AnEditedTextKeepsEveryCharacter)
{
    struct Case {
        const char* name;
        std::string text;    // UTF-8, as typed
        TextEncoding encoding;
        std::string stored;
    };
    const Case cases[] = {
        {"fits the record's code page", "Caf\xC3\xA9 \xE2\x82\xAC", TextEncoding::Windows1252, "Caf\xE9 \x80"},
        {"a character the code page lacks", "Caf\xC3\xA9 \xE2\x9C\x93", TextEncoding::Windows1252, "Caf\xC3\xA9 \xE2\x9C\x93"},
        {"bytes that would read back as other text", "\xC3\x83\xC2\xA9", TextEncoding::Windows1252, "\xC3\x83\xC2\xA9"},
        {"ASCII", "plain", TextEncoding::Windows1252, "plain"},
        {"a UTF-8 record", "Caf\xC3\xA9", TextEncoding::Utf8, "Caf\xC3\xA9"},
    };
    for (const Case& c : cases) {
        const std::string stored = EncodeText(c.text, c.encoding);
        EXPECT_EQ(stored, c.stored) << c.name;
        EXPECT_EQ(DecodeText(stored), c.text) << c.name;
    }
}
