// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the reading of a help key the tips' author types: what counts as a key, what is kept, and the refusals with the key that stays.
#include "core/TipHelpKey.h"

#include <gtest/gtest.h>

using namespace rivo;

TEST(TipHelpKey, TypedKeysAreKeptAsTypedOrRefusedNamingTheKeyThatStays)
{
    const TipKey current = TipKey::number(6);
    const struct {
        int tip;
        const char* typed;
        std::optional<std::string> kept;   // nullopt: no key stored
        const char* error;
    } cases[] = {
        {2, "", std::nullopt, ""},
        {2, " \t ", std::nullopt, ""},
        {2, " 21 ", "21", ""},
        {2, "-3", "-3", ""},
        {2, "123456789", "123456789", ""},
        {2, "1234567890", std::nullopt, "The help key must be a whole number, such as 12; \"1234567890\" is not one. The help key stays 6."},
        {2, "12abc", std::nullopt, "The help key must be a whole number, such as 12; \"12abc\" is not one. The help key stays 6."},
        {2, "-", std::nullopt, "The help key must be a whole number, such as 12; \"-\" is not one. The help key stays 6."},
        {1, "0", std::nullopt, "The help key of tip 1 is the number of tips, so it must be 1 or more. It stays 6."},
        {1, "7", "7", ""},
    };
    for (const auto& c : cases) {
        const TypedHelpKey read = ReadTypedHelpKey(c.typed, c.tip, current);
        EXPECT_EQ(read.error, c.error) << '"' << c.typed << '"';
        EXPECT_EQ(read.key.has_value(), c.kept.has_value()) << '"' << c.typed << '"';
        if (read.key && c.kept) {
            EXPECT_EQ(read.key->text, *c.kept);
            EXPECT_TRUE(read.key->typed);
        }
    }
}
