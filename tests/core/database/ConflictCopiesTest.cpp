// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks which names beside RIVO.DAT are sync tools' conflict copies of it.
#include "core/database/ConflictCopies.h"

#include <gtest/gtest.h>

using namespace rivo;

TEST(ConflictCopies, TheNamesSyncToolsGiveAreKnown)
{
    struct Case {
        const char* name;
        bool copy;
    };
    // Case does not matter, but the extension must be DAT and the date after "sync-conflict-"
    // needs its eight digits: 2027014 has seven and is refused. Text before "conflicted copy" and
    // a counter such as (1) after the bracket are allowed.
    const Case cases[] = {
        {"RIVO.sync-conflict-20270104-101500-ABCDEF7.DAT", true},
        {"rivo.sync-conflict-20270104-101500-ABCDEF7.dat", true},
        {"RIVO (conflicted copy 2027-01-04 101500).DAT", true},
        {"RIVO (Anna's conflicted copy 2027-01-04).DAT", true},
        {"RIVO (Anna's conflicted copy 2027-01-04) (1).DAT", true},
        {"RIVO.DAT", false},
        {"RIVO.SAV", false},
        {"RIVO.sync-conflict-20270104-101500-ABCDEF7.TIP", false},
        {"RIVO.sync-conflict-2027014-101500-ABCDEF7.DAT", false},
        {"RIVO (conflicted copy 2027-01-04 101500).DAT.merged", false},
        {"RIVO (copy).DAT", false},
        {"OTHER (conflicted copy 2027-01-04 101500).DAT", false},
        {"RIVO (a/b conflicted copy).DAT", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsConflictCopyName(c.name), c.copy) << c.name;
    // The suffix goes after the whole name, extension included. The table above holds this very
    // result as no conflict copy, so a file renamed this way is not taken for a new copy again.
    EXPECT_EQ(MergedName("RIVO (conflicted copy 2027-01-04 101500).DAT"), "RIVO (conflicted copy 2027-01-04 101500).DAT.merged");
}
