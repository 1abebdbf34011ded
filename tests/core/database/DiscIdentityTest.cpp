// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the choice of data or audio mode and the two identity keys.
#include "core/database/DiscIdentity.h"
#include "fakes/FakeServices.h"

#include <gtest/gtest.h>

using namespace rivo;

// Runs IsDataModeArgument alone and IdentifyDisc over a fake file system and a fake CD device, so
// no drive is needed. The argument picks the branch: data mode turns it into a drive path and
// fills label and size text, audio mode leaves the path and size text empty and computes a number
// from the track list. The mode cases fit a case-blind text comparison from "a" to "z" inclusive:
// "Yes" sorts before "z", while "Zip" and "zz" sort after it.
TEST(IdentifyDisc, ArgumentChoosesTheMode)
{
    struct Case {
        std::string argument;
        bool dataMode;
    };
    const Case cases[] = {
        {"d", true}, {"E", true}, {"Z", true}, {"z", true}, {"data", true}, {"Yes", true}, {"a", true},
        {"Zip", false}, {"zz", false}, {"", false}, {"1", false}, {"[", false}, {"~", false}, {"@", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsDataModeArgument(c.argument), c.dataMode) << '"' << c.argument << '"';
}

TEST(IdentifyDisc, DataDiscGivesLabelAndSizeText)
{
    FakeFileSystem fs;
    fs.roots["E:\\"] = {"MYDISC", std::vector<std::pair<std::string, std::int64_t>>{{"A", 10}, {"B", 20}, {"C", 12}}};
    FakeCdAudioDevice cd;
    const DiscIdentity id = IdentifyDisc("E", fs, cd);
    EXPECT_EQ(id.DrivePath, "E:\\");
    EXPECT_EQ(id.DiscLabel, "MYDISC");
    // The size is the sum of the root's file sizes, 10 + 20 + 12 = 42, as text with a leading
    // space.
    EXPECT_EQ(id.DiscSizeText, " 42");
    EXPECT_EQ(id.AudioId, 0);
    EXPECT_TRUE(cd.commands.empty());
}

TEST(IdentifyDisc, FailingQueriesLeaveEmptyIdentity)
{
    FakeFileSystem fs;
    // Label and file listing fail independently: a missing label still leaves the size 5.
    fs.roots["E:\\"] = {std::nullopt, std::vector<std::pair<std::string, std::int64_t>>{{"A", 5}}};
    fs.roots["F:\\"] = {"ONLYLABEL", std::vector<std::pair<std::string, std::int64_t>>{}};
    FakeCdAudioDevice cd;
    EXPECT_EQ(IdentifyDisc("E", fs, cd), (DiscIdentity{"E:\\", "", " 5", 0}));
    EXPECT_EQ(IdentifyDisc("F", fs, cd), (DiscIdentity{"F:\\", "ONLYLABEL", " 0", 0}));
    EXPECT_EQ(IdentifyDisc("data", fs, cd), (DiscIdentity{"data:\\", "", " 0", 0}));
    // The argument is taken whole, so its own colon is doubled in the path; the fake holds no such
    // root, which gives an empty label and " 0".
    EXPECT_EQ(IdentifyDisc("E:", fs, cd), (DiscIdentity{"E::\\", "", " 0", 0}));
}

TEST(IdentifyDisc, AudioNumberAddsCountPositionsAndLengths)
{
    FakeFileSystem fs;
    FakeCdAudioDevice cd;
    cd.tracks = {{2, 1000}, {1002, 500}};
    // Two tracks: 2 + (2 + 1000) + (1002 + 500) = 2506.
    EXPECT_EQ(IdentifyDisc("", fs, cd).AudioId, 2506);
    EXPECT_EQ(cd.commands, std::vector<std::string>{"open"});

    // A second attempt starts from scratch.
    cd.tracks.clear();
    const DiscIdentity again = IdentifyDisc("", fs, cd);
    EXPECT_EQ(again.AudioId, 0);
    EXPECT_EQ(again.DrivePath, "");
    EXPECT_EQ(again.DiscSizeText, "");

    // The track would give 1 + 2 + 1000 = 1003, so 0 shows that a failed open ends the attempt.
    cd.openSucceeds = false;
    cd.tracks = {{2, 1000}};
    EXPECT_EQ(IdentifyDisc("1", fs, cd).AudioId, 0);
}
