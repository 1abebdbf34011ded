// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the CD-ROM drive scan and the default-drive prompt with its rewrite of RIVO.DAT.
#include "core/database/DatabaseFile.h"
#include "core/database/DiscDatabase.h"
#include "core/DriveDetection.h"
#include "fakes/FakeServices.h"

#include <gtest/gtest.h>

using namespace rivo;

namespace {

// Runs the drive scan against scripted drive sizes, and the default-drive prompt against scripted
// answers and files held in memory. The prompt tests share a ten-record table whose first record
// holds the settings. The answer lands in that record's VolLabel, and the written RIVO.DAT is
// parsed again and compared with the whole table, so a rewrite that lost another field or record
// would show. Each prompt case builds its own dialogs, files and table, so no answer carries over
// to the next.
DiscRecords NineRecords()
{
    DiscRecords table;
    DiscRecord settings;
    settings.DiscId = 77;
    settings.Title = "Audio CD";
    settings.Command = "player";
    settings.WorkDir = "kept";
    settings.SizeText = " 5";
    table.append(settings);
    // Records 2 to 9 stay empty, which puts the Game entry at record 10, the count expected after
    // the rewrite.
    for (int record = 2; record <= 9; ++record)
        table.append({});
    DiscRecord entry;
    entry.Title = "Game";
    entry.VolLabel = "GAME";
    entry.SizeText = " 42";
    table.append(entry);
    return table;
}

} // namespace

TEST(FindCdromDrive, FirstDriveFromDWithTheSignatureWins)
{
    FakeDiskSpace space;
    EXPECT_EQ(FindCdromDrive(space), "");
    EXPECT_EQ(space.asked.front(), 4) << "drives A to C are never asked";
    EXPECT_EQ(space.asked.back(), 26);

    // C matches in full but lies before drive number 4, where the scan starts. K matches too, but
    // G comes first.
    space.makeCdrom('C');
    space.drives[4] = {0, CdromTotalSpace - 1};            // D: a near miss
    space.drives[5] = {1, CdromTotalSpace};                // E: not full
    space.makeCdrom('G');
    space.makeCdrom('K');
    EXPECT_EQ(FindCdromDrive(space), "G:\\");

    // A full hard disk of exactly the CD-ROM size is taken for one.
    space.drives[6] = {0, CdromTotalSpace};
    EXPECT_EQ(FindCdromDrive(space), "F:\\");
}

TEST(AskDefaultDrive, AnswersStoreTheFirstCharacterAndAlwaysRewrite)
{
    struct Case {
        std::string answer;
        std::string stored;
    };
    // Only the first character is kept, with its case, and ":\" is added: "games" gives "g:\". A
    // character may take more than one byte, as the accented e does in UTF-8. An empty answer
    // stores an empty drive, not ":\".
    const Case cases[] = {
        {"g", "g:\\"}, {"g:\\", "g:\\"}, {"games", "g:\\"}, {"E:\\", "E:\\"}, {"\u00e9x", "\u00e9:\\"}, {"", ""},
    };
    for (const Case& c : cases) {
        FakeDialogs dialogs;
        InMemoryDataFiles files;
        dialogs.inputAnswers = {c.answer};
        DiscRecords table = NineRecords();
        EXPECT_TRUE(AskDefaultDrive("E:\\", table, dialogs, files).ok()) << c.answer;

        ASSERT_EQ(dialogs.inputs.size(), 1u);
        EXPECT_EQ(dialogs.inputs[0].prompt, "Enter letter of default CD-ROM Drive");
        EXPECT_EQ(dialogs.inputs[0].title, "");
        EXPECT_EQ(dialogs.inputs[0].defaultAnswer, "E") << "the letter alone, as the prompt asks for a letter";
        EXPECT_EQ(table[1].VolLabel, c.stored) << c.answer;

        ASSERT_TRUE(files.has("RIVO.DAT")) << "the file is rewritten for every answer: " << c.answer;
        const DiscRecords written = ParseDatabase(files.get("RIVO.DAT"));
        EXPECT_EQ(written, table);
        EXPECT_EQ(written.RecCount(), 10);
        EXPECT_EQ(written[1].DiscId, 77);
        EXPECT_EQ(written[1].WorkDir, "kept");
        EXPECT_EQ(written[1].SizeText, " 5");
        EXPECT_TRUE(dialogs.errors.empty());
    }
}

TEST(AskDefaultDrive, FailedWriteIsReportedAndTheAnswerHoldsInMemory)
{
    FakeDialogs dialogs;
    InMemoryDataFiles files;
    files.failWritesWith = "RIVO.DAT could not be written: disk full.";
    dialogs.inputAnswers = {"f"};
    DiscRecords table = NineRecords();
    const Result stored = AskDefaultDrive("", table, dialogs, files);

    EXPECT_EQ(dialogs.inputs.at(0).defaultAnswer, "");
    // The failed write does not undo the change to the table, so memory holds the new drive while
    // no file was stored.
    EXPECT_EQ(table[1].VolLabel, "f:\\");
    EXPECT_EQ(stored.error, "RIVO.DAT could not be written: disk full.");
    EXPECT_TRUE(dialogs.errors.empty()) << "the caller tells it";
    EXPECT_FALSE(files.has("RIVO.DAT"));
}
