// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks `rivo --merge` end to end: the real binary merges another copy into
// the data folder's RIVO.DAT, says what it did, renames a merged conflict
// copy, and refuses what it cannot merge without writing anything.
#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Nine CRLF records, one "Audio CD" class and eight blank ones, head every database these tests
// write as valid. The first disc record after them is therefore record 10, the number the conflict
// report must print.
std::string Fixed()
{
    std::string lines = "0,0,\"Audio CD\",\"player\",\"\",\"\",\"\",\"\"\r\n";
    for (int n = 2; n <= 9; ++n)
        lines += "0,0,\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
    return lines;
}

// Game and GameThere share the key "GAME"," 100" and differ only in title, so a merge sees a
// conflict. Atlas has a key of its own and can only be added.
const std::string Game = "0,2,\"Game\",\"E:\\RUN.EXE\",\"\",\"\",\"GAME\",\" 100\"\r\n";
const std::string GameThere = "0,2,\"Game 2\",\"E:\\RUN.EXE\",\"\",\"\",\"GAME\",\" 100\"\r\n";
const std::string Atlas = "0,2,\"Atlas\",\"\",\"\",\"\",\"ATLAS\",\" 7\"\r\n";

// Runs in the home folder, so bare names in words are found there, and RIVO_HOME makes the same
// folder hold the database. The words are taken by value, as the program and its switch are put
// before them.
RunResult Merge(const TempDir& home, std::vector<std::string> words)
{
    words.insert(words.begin(), {RIVO_BINARY, "--merge"});
    return RunProgram(words, home.str(), {{"RIVO_HOME", home.str()}});
}

} // namespace

TEST(MergeCommand, AConflictCopyIsMergedToldAndKeptAsMerged)
{
    TempDir home;
    home.write("RIVO.DAT", Fixed() + Game);
    const std::string copy = "RIVO.sync-conflict-20270104-101500-ABCDEF7.DAT";
    home.write(copy, Fixed() + GameThere + Atlas);

    const RunResult merged = Merge(home, {copy});
    EXPECT_EQ(merged.exitCode, 0) << merged.output;
    // The nine fixed records are identical on both sides yet not counted: Atlas is the 1 added,
    // Game the 1 conflicting, and 0 are the same.
    EXPECT_EQ(merged.output, "Merged " + copy + " into " + home.str() + "/RIVO.DAT: 1 added, 0 the same, 1 conflicting.\n"
                             "Record 10, kept as it is here (--theirs takes theirs):\n"
                             "  here:  0,2,\"Game\",\"E:\\RUN.EXE\",\"\",\"\",\"GAME\",\" 100\"\n"
                             "  there: 0,2,\"Game 2\",\"E:\\RUN.EXE\",\"\",\"\",\"GAME\",\" 100\"\n"
                             "The copy is kept as " + copy + ".merged.\n");
    EXPECT_EQ(home.read("RIVO.DAT"), Fixed() + Game + Atlas);
    // The full listing proves that the copy was renamed, not duplicated, and that no other file
    // was left behind.
    EXPECT_EQ(EntriesOf(home.path()), (std::vector<std::string> {"RIVO.DAT", copy + ".merged"}));

    // Merges the renamed copy again: the conflict now goes the other way, and GameThere must take
    // Game's place in the order, ahead of Atlas.
    const RunResult theirs = Merge(home, {copy + ".merged", "--theirs"});
    EXPECT_EQ(theirs.exitCode, 0) << theirs.output;
    EXPECT_EQ(home.read("RIVO.DAT"), Fixed() + GameThere + Atlas);
    // A repeat must change nothing: GameThere and Atlas are now the 2 the same.
    const RunResult again = Merge(home, {copy + ".merged", "--theirs"});
    EXPECT_NE(again.output.find("0 added, 2 the same, 0 conflicting."), std::string::npos) << again.output;
    EXPECT_EQ(home.read("RIVO.DAT"), Fixed() + GameThere + Atlas);
}

TEST(MergeCommand, WhatCannotBeMergedIsRefusedAndNothingWritten)
{
    TempDir home;
    home.write("RIVO.DAT", Fixed() + Game);
    home.write("notes.txt", "Dear diary,\r\n");
    // The name marks a conflict copy but the content holds no record, so neither merging nor
    // renaming may follow.
    const std::string copy = "RIVO (conflicted copy 2027-01-04 101500).DAT";
    home.write(copy, "\x89PNG\r\n\x1a\n");
    struct Case {
        std::vector<std::string> words;
        int exitCode;
        std::string told;
    };
    const Case cases[] = {
        {{"notes.txt"}, 1, "rivo: notes.txt: It is no database of Rivo's (line 1 is no record of a database); nothing was merged.\n"},
        {{"./RIVO.DAT"}, 1, "rivo: ./RIVO.DAT is " + home.str() + "/RIVO.DAT itself: there is nothing to merge.\n"},
        {{"missing.dat"}, 1, "rivo: missing.dat does not exist: nothing was merged.\n"},
        {{copy}, 1, "rivo: " + copy + ": It is no database of Rivo's (line 1 is no record of a database); nothing was merged.\n"},
        // A usage error is one line, with the way to the help after it.
        {{}, 2, "rivo: --merge takes the file to merge, and --theirs after it: "},
        {{"notes.txt", "--ours"}, 2, "rivo: --merge takes the file to merge, and --theirs after it: "},
    };
    for (const Case& c : cases) {
        const RunResult run = Merge(home, c.words);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        // Only the start is compared, because a usage error goes on with the way to the help.
        EXPECT_TRUE(run.output.starts_with(c.told)) << run.output;
        // Checked after each case, since all of them share one home and a stray write would spoil
        // the next.
        EXPECT_EQ(home.read("RIVO.DAT"), Fixed() + Game);
    }
    EXPECT_EQ(EntriesOf(home.path()), (std::vector<std::string> {copy, "RIVO.DAT", "notes.txt"})) << "a copy not merged keeps its name";
}
