// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the identity line of `rivo --identify`: what RIVO.DAT would store,
// or a refusal for texts the file cannot carry.
#include "core/database/IdentityLine.h"

#include <gtest/gtest.h>

using namespace rivo;

// Feeds FormatIdentityLine hand-made identities and compares both outcomes: a line holding the
// audio number and the two quoted texts, or an error with the line left empty. The drive path is
// never part of the line. Commas and single quotes pass through unchanged, while a double quote,
// CR or LF in the label causes a refusal.
TEST(IdentityLine, PrintsWhatRivoDatStoresOrRefuses)
{
    struct Case {
        DiscIdentity identity;
        std::string line;
        std::string error;
    };
    using namespace std::string_literals;
    // The s suffix keeps the text after an embedded NUL; a plain literal would be cut at "NUL" and
    // the case would prove nothing.
    const Case cases[] = {
        {{"E:\\", "GAME DISC", " 42", 0}, "0,\"GAME DISC\",\" 42\"", ""},
        {{"", "", "", -1234567}, "-1234567,\"\",\"\"", ""},
        {{"E:\\", "A,B 'C'", " 0", 0}, "0,\"A,B 'C'\",\" 0\"", ""},
        {{"E:\\", "NUL\0IN"s, " 1", 0}, "0,\"NUL\0IN\",\" 1\""s, ""},
        {{"E:\\", "SAY \"HI\"", " 1", 0}, "", "The disc's volume label holds a double quote (\"), which RIVO.DAT cannot store."},
        {{"E:\\", "TWO\r\nLINES", " 1", 0}, "", "The disc's volume label holds a line break, which RIVO.DAT cannot store."},
        {{"E:\\", "LONE\rCR", " 1", 0}, "", "The disc's volume label holds a line break, which RIVO.DAT cannot store."},
        {{"E:\\", "LONE\nLF", " 1", 0}, "", "The disc's volume label holds a line break, which RIVO.DAT cannot store."},
    };
    for (const Case& c : cases) {
        const IdentityLine printed = FormatIdentityLine(c.identity);
        EXPECT_EQ(printed.line, c.line) << c.identity.DiscLabel;
        EXPECT_EQ(printed.error, c.error) << c.identity.DiscLabel;
        // ok() has to agree with the error text: it is true exactly when that text is empty.
        EXPECT_EQ(printed.ok(), c.error.empty());
    }
}
