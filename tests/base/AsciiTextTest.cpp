// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the ASCII case and blank helpers: only ASCII letters change, any
// other byte stays, and blanks go from both ends alone.
#include "base/AsciiText.h"

#include <gtest/gtest.h>

using namespace rivo;

TEST(AsciiText, OnlyAsciiLettersChangeCase)
{
    const std::string mixed = "Setup.EXE [x]_@`{} \xC3\x89t\xC3\xA9 \xC4";
    EXPECT_EQ(LowerAscii(mixed), "setup.exe [x]_@`{} \xC3\x89t\xC3\xA9 \xC4");
    EXPECT_EQ(UpperAscii(mixed), "SETUP.EXE [X]_@`{} \xC3\x89T\xC3\xA9 \xC4");
    EXPECT_TRUE(EqualIgnoringAsciiCase("AUTORUN.INF", "autorun.inf"));
    EXPECT_FALSE(EqualIgnoringAsciiCase("\xC3\x89", "\xC3\xA9"));
    EXPECT_FALSE(EqualIgnoringAsciiCase("@", "`"));
    EXPECT_FALSE(EqualIgnoringAsciiCase("toc", "toc "));
    EXPECT_TRUE(EndsWithIgnoringAsciiCase("DISC 1.CUE", ".cue"));
    EXPECT_TRUE(EndsWithIgnoringAsciiCase(".cue", ".CUE"));
    EXPECT_FALSE(EndsWithIgnoringAsciiCase("cue", ".cue"));
}

TEST(AsciiText, TrimmedDropsBlanksAtBothEndsOnly)
{
    EXPECT_EQ(Trimmed(" \tkey = value\t "), "key = value");
    EXPECT_EQ(Trimmed(" \t "), "");
    EXPECT_EQ(Trimmed(""), "");
    EXPECT_EQ(Trimmed("line\r"), "line\r");
    EXPECT_EQ(Trimmed(" line\r", " \t\r"), "line");
}
