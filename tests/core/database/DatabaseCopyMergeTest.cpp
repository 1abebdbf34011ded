// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the merge of another copy of the database into this one: entries
// matched by their key, the fixed records kept, conflicts kept or taken, a
// second merge changing nothing, and a file that is no database refused.
#include "core/database/DiscDatabase.h"
#include "fakes/FakeServices.h"

#include <gtest/gtest.h>

using namespace rivo;

namespace {

// Builds the nine fixed records that stand before the disc entries. The title of record 1 can be
// chosen, so that two files can differ in a fixed record and in nothing else.
std::string Fixed(const std::string& settingsTitle = "Audio CD")
{
    std::string lines = "0,0,\"" + settingsTitle + "\",\"player\",\"\",\"\",\"\",\"\"\r\n";
    for (int n = 2; n <= 9; ++n)
        lines += "0,0,\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
    return lines;
}

// Game and GameTheirs share the label GAME and the size " 100", which makes them the same entry,
// but differ in title and command, which makes them a conflict. GameTheirs ends in LF alone, so
// the expected bytes also show that a line taken from there keeps its own line end.
const std::string Game = "0,2,\"Game\",\"E:\\RUN.EXE\",\"\",\"\",\"GAME\",\" 100\"\r\n";
const std::string GameTheirs = "0,2,\"Game (theirs)\",\"E:\\PLAY.EXE\",\"\",\"\",\"GAME\",\" 100\"\n";
// An audio entry is matched by its number, here 2506, as its label and size are empty. AlbumLf
// differs from it in the line end alone, which must not count as a conflict.
const std::string Album = "2506,1,\"Album\",\"\",\"\",\"\",\"\",\"\"\r\n";
const std::string AlbumLf = "2506,1,\"Album\",\"\",\"\",\"\",\"\",\"\"\n";
const std::string Atlas = "0,2,\"Atlas\",\"\",\"\",\"\",\"ATLAS\",\" 7\"\r\n";
const std::string AtlasLf = "0,2,\"Atlas\",\"\",\"\",\"\",\"ATLAS\",\" 7\"\n";

} // namespace

TEST(DatabaseCopyMerge, EntriesAreMatchedByTheirKey)
{
    struct Case {
        const char* what;
        std::string here;
        std::string other;
        bool theirs;
        std::string expected;
        int added, same, conflicting, fixedDiffering;
    };
    // An entry found in one file alone is kept or added, so a deletion on either side does not
    // carry over. The flag for taking theirs replaces conflicting entries but leaves fixed records
    // as they are here; a differing one is just counted. In the short file's case record 1 is
    // equal and records 2 to 9 are absent, which gives the 8 in fixedDiffering.
    const Case cases[] = {
        {"an entry only there is added", Fixed() + Game, Fixed() + Game + AlbumLf, false, Fixed() + Game + AlbumLf, 1, 1, 0, 0},
        {"identical entries, elsewhere in the file and with other line ends", Fixed() + Game + Album,
         Fixed() + AlbumLf + Game, false, Fixed() + Game + Album, 0, 2, 0, 0},
        {"a conflict is kept as it is here", Fixed() + Game, Fixed() + GameTheirs, false, Fixed() + Game, 0, 0, 1, 0},
        {"a conflict taken from there", Fixed() + Game + Album, Fixed() + GameTheirs, true, Fixed() + GameTheirs + Album, 0, 0, 1, 0},
        {"a fixed record different there stays as here", Fixed() + Game, Fixed("Their player") + Game, false, Fixed() + Game, 0, 1, 0, 1},
        {"the same, with theirs taken", Fixed() + Game, Fixed("Their player") + Game + Atlas, true, Fixed() + Game + Atlas, 1, 1, 0, 1},
        {"an entry deleted there is kept here", Fixed() + Game + Album, Fixed() + Game, false, Fixed() + Game + Album, 0, 1, 0, 0},
        {"an entry deleted here comes back", Fixed() + Game, Fixed() + Album + Game, false, Fixed() + Game + Album, 1, 1, 0, 0},
        {"a later entry of a key there is found by no lookup and left out", Fixed() + Game,
         Fixed() + Atlas + "0,2,\"Atlas again\",\"\",\"\",\"\",\"ATLAS\",\" 7\"\r\n", false, Fixed() + Game + Atlas, 1, 0, 0, 0},
        {"a short file gets its fixed records before the entries", "0,0,\"Audio CD\",\"player\",\"\",\"\",\"\",\"\"",
         Fixed() + Atlas, false, Fixed() + Atlas, 1, 0, 0, 8},
        {"the same file", Fixed() + Game + Album, Fixed() + Game + Album, false, Fixed() + Game + Album, 0, 2, 0, 0},
    };
    for (const Case& c : cases) {
        const CopyMerge merge = MergeCopy(c.here, c.other, c.theirs);
        ASSERT_TRUE(merge.ok()) << c.what << ": " << merge.error;
        EXPECT_EQ(merge.bytes, c.expected) << c.what;
        EXPECT_EQ(merge.added, c.added) << c.what;
        EXPECT_EQ(merge.same, c.same) << c.what;
        EXPECT_EQ(static_cast<int>(merge.conflicts.size()), c.conflicting) << c.what;
        EXPECT_EQ(merge.fixedDiffering, c.fixedDiffering) << c.what;

        // Merged twice, the file stays as the first merge left it.
        const CopyMerge again = MergeCopy(merge.bytes, c.other, c.theirs);
        EXPECT_EQ(again.bytes, merge.bytes) << c.what << ", merged twice";
        EXPECT_EQ(again.added, 0) << c.what << ", merged twice";
    }
}

TEST(DatabaseCopyMerge, AConflictNamesBothVersions)
{
    // Album comes before Game here, so Game is record 11 (nine fixed records, then Album as 10).
    // In the other file it is record 10, so the number reported must be the one in this file.
    const CopyMerge merge = MergeCopy(Fixed() + Album + Game, Fixed() + GameTheirs, false);
    ASSERT_EQ(merge.conflicts.size(), 1u);
    EXPECT_EQ(merge.conflicts[0].record, 11);
    EXPECT_EQ(merge.conflicts[0].ours.Title, "Game");
    EXPECT_EQ(merge.conflicts[0].theirs.Title, "Game (theirs)");
}

TEST(DatabaseCopyMerge, AFileThatIsNoDatabaseIsRefused)
{
    // The first text is given its length of 10 because it ends in NUL bytes, at which a string
    // built from the bare literal would stop.
    for (const std::string& other : {std::string("\x89PNG\r\n\x1a\n\0\0", 10), Fixed() + "Dear diary,\r\n", std::string("[Desktop Entry]\n")}) {
        const CopyMerge merge = MergeCopy(Fixed() + Game, other, false);
        EXPECT_FALSE(merge.ok()) << other;
        EXPECT_TRUE(merge.bytes.empty());
    }
    EXPECT_EQ(NotADatabase(Fixed() + "\r\n" + Game), "") << "a blank line is an empty record";
    // A record need be neither quoted nor complete: blanks around a number, unquoted text and a
    // line of just two numbers all pass.
    EXPECT_EQ(NotADatabase(" 9 ,0,old style ,\"\"\r\n-1,2\r\n"), "");
    // The line number counts from 1 through the whole file: nine fixed lines, then the diary line
    // as the tenth.
    EXPECT_EQ(NotADatabase(Fixed() + "Dear diary,\r\n"), "line 10 is no record of a database");
}

// Through the data files' one save: a merge that fails writes nothing.
TEST(DatabaseCopyMerge, TheMergeIsOneSaveOfRivoDat)
{
    InMemoryDataFiles files;
    files.files["RIVO.DAT"] = Fixed() + Game;
    const CopyMerge merge = MergeCopyIntoDatabase(files, Fixed() + Game + Atlas, false);
    ASSERT_TRUE(merge.ok()) << merge.error;
    EXPECT_EQ(files.get("RIVO.DAT"), Fixed() + Game + Atlas);
    EXPECT_TRUE(MergeCopyIntoDatabase(files, Fixed() + Game + Atlas, false).ok());
    EXPECT_EQ(files.get("RIVO.DAT"), Fixed() + Game + Atlas);

    // The count of writes is compared as well as the bytes, since a refused merge that wrote the
    // old content back would leave the bytes equal.
    const std::size_t writes = files.writes.size();
    EXPECT_FALSE(MergeCopyIntoDatabase(files, "not a database\n", false).ok());
    EXPECT_EQ(files.writes.size(), writes);
    EXPECT_EQ(files.get("RIVO.DAT"), Fixed() + Game + Atlas);

    // Without a RIVO.DAT to merge into, the merge fails and does not create one from the copy.
    InMemoryDataFiles none;
    EXPECT_FALSE(MergeCopyIntoDatabase(none, Fixed() + Atlas, false).ok());
    EXPECT_TRUE(none.writes.empty());
}
