// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the lookup of the disc in the drive among the disc entries.
#include "core/database/DiscIdentity.h"
#include "core/DiscLookup.h"
#include "core/database/DiscRecords.h"

#include <gtest/gtest.h>

using namespace rivo;

namespace {

// A data disc's entry has the id 0 and is known by label and size text; an audio entry has an id
// and leaves both empty.
DiscRecord Entry(std::int32_t id, const std::string& title, const std::string& label = "", const std::string& size = "")
{
    DiscRecord record;
    record.DiscId = id;
    record.Title = title;
    record.VolLabel = label;
    record.SizeText = size;
    return record;
}

// Nine fixed records whose fields would match if the search looked at them,
// then the given entries from record 10.
DiscRecords Table(const std::vector<DiscRecord>& entries)
{
    DiscRecords table;
    for (int record = 1; record <= 9; ++record)
        table.append(Entry(2506, "class", "GAME", " 42"));
    for (const DiscRecord& entry : entries)
        table.append(entry);
    return table;
}

DiscIdentity Data(const std::string& label, const std::string& size)
{
    // The size text starts with a blank, as in " 42", and is compared as text.
    return {"E:\\", label, size, 0};
}

DiscIdentity Audio(std::int32_t id)
{
    return {"", "", "", id};
}

} // namespace

TEST(LookUpDisc, FindsTheFirstMatchingEntryFromRecordTen)
{
    // These become records 10 to 17. The first three each miss "GAME" and " 42" by one detail: the
    // size, the case, the blank. Records 13 and 14 have later duplicates, which must not win.
    const DiscRecords table = Table({
        Entry(0, "Other game", "GAME", " 43"),
        Entry(0, "Lower case", "game", " 42"),
        Entry(0, "No blank", "GAME", "42"),
        Entry(0, "Game", "GAME", " 42"),
        Entry(2506, "Album", "", ""),
        Entry(0, "Game again", "GAME", " 42"),
        Entry(2506, "Album again", "", ""),
        Entry(0, "Bare disc", "", " 0"),
    });
    struct Case {
        DiscIdentity disc;
        DiscLookup expected;
    };
    // A miss gives the number after the last record, here 18. A disc with neither label nor size
    // is turned away before the search, with record 0, although "Bare disc" would match it; an
    // empty label with a size of " 7" is searched for as usual.
    const Case cases[] = {
        {Data("GAME", " 42"), {true, 13, "Game"}},
        {Audio(2506), {true, 14, "Album"}},
        {Data("GAME", " 44"), {false, 18, std::nullopt}},
        {Audio(-5), {false, 18, std::nullopt}},
        {Data("", " 0"), {false, 0, "Not Able to ID Disk"}},
        {Data("LABEL", " 0"), {false, 18, std::nullopt}},
        {Data("", " 7"), {false, 18, std::nullopt}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LookUpDisc(table, c.disc), c.expected) << c.disc.DiscLabel << '/' << c.disc.DiscSizeText << '/' << c.disc.AudioId;
}

TEST(LookUpDisc, MissWithoutEntriesPointsAtRecordTen)
{
    EXPECT_EQ(LookUpDisc(Table({}), Data("GAME", " 42")), (DiscLookup{false, 10, std::nullopt}));
    DiscRecords short_;
    // With two records the next number would be 3, but a miss never points below 10, where the
    // entries begin.
    short_.append({});
    short_.append({});
    EXPECT_EQ(LookUpDisc(short_, Audio(2506)), (DiscLookup{false, 10, std::nullopt}));
}

TEST(HasNoIdentity, OnlyAnEmptyDataKey)
{
    EXPECT_TRUE(HasNoIdentity(Data("", " 0")));
    EXPECT_FALSE(HasNoIdentity(Data("X", " 0")));
    EXPECT_FALSE(HasNoIdentity(Data("", " 1")));
    EXPECT_FALSE(HasNoIdentity(Audio(1)));
    // An audio disc has an empty size text, not " 0", so even the id 0 does not count as an empty
    // data key.
    EXPECT_FALSE(HasNoIdentity(Audio(0))) << "an unreadable audio disc is handled by the retry";
}
