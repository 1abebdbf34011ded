// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks that a message shows control characters and bytes that are not
// UTF-8 as \xNN, and every printable character as it is.
#include "core/ShownText.h"

#include <gtest/gtest.h>

using namespace rivo;

namespace {

TEST(ShownText, ControlCharactersAndBrokenUtf8AreEscapedPrintableTextIsKept)
{
    const struct {
        std::string bytes;
        std::string shown;
    } cases[] = {
        {"Game: could not start \"E:\\RUN.EXE\"", "Game: could not start \"E:\\RUN.EXE\""},
        {"Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x92\xBF <b>&</b>", "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x92\xBF <b>&</b>"},
        {"/x\x1b[31mred", "/x\\x1b[31mred"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"line\nfake line\r\tend\x7f", "line\\x0afake line\\x0d\\x09end\\x7f"},
        {"C1 \xC2\x9B" "31m", "C1 \\xc2\\x9b31m"},
        {"Windows-1252 \xE9t\xE9", "Windows-1252 \\xe9t\\xe9"},
        {"cut \xE2\x82", "cut \\xe2\\x82"},
        {"overlong \xC0\xAF surrogate \xED\xA0\x80", "overlong \\xc0\\xaf surrogate \\xed\\xa0\\x80"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShownText(c.bytes), c.shown) << c.shown;
}

} // namespace
