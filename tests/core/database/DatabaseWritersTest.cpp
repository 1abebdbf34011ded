// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks loading RIVO.DAT and every writer of RIVO.DAT and RIVO.SAV: what each writes, and that a refused or failed write leaves the old file whole.
#include "core/database/DiscDatabase.h"
#include "fakes/FakeServices.h"

#include <gtest/gtest.h>

using namespace rivo;

namespace rivo {
// GoogleTest finds this printer through argument-dependent lookup, so it has to sit in
// DiscRecord's own namespace. It lays a record out like a line of the data file, which lets a
// failed comparison be read against the string constants below.
static void PrintTo(const DiscRecord& r, std::ostream* os)
{
    *os << r.DiscId << ',' << r.DiscClass << ",\"" << r.Title << "\",\"" << r.Command << "\",\"" << r.AltCommand << "\",\"" << r.WorkDir
        << "\",\"" << r.VolLabel << "\",\"" << r.SizeText << '"';
}
} // namespace rivo

namespace {

// A record with nothing in it, as the writers store it: two zeros, six empty quoted texts and
// CRLF.
const std::string EmptyLine = "0,0,\"\",\"\",\"\",\"\",\"\",\"\"\r\n";

// Record 1. Every field but the seventh, the volume label, holds something, and the last text
// starts with a blank, so a rewrite that lost or trimmed a field would show.
const std::string Settings = "77,5,\"Audio CD\",\"player --cd\",\"player --alt\",\"C:\\MUSIC\",\"\",\" 9\"\r\n";
// Records 2 to 9. The last line is deliberately irregular: blanks around its number, an unquoted
// title and a ninth field. It can only survive a rewrite if unchanged lines are carried over as
// bytes instead of being formatted anew.
const std::string Classes =
    "0,0,\"Program\",\"wine\",\"wine\",\"\",\"\",\"\"\r\n"
    "3,-1,\"No command\",\"\",\"alt\",\"C:\\\",\"LBL\",\" 4\"\r\n"
    "0,0,\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
    "0,0,\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
    "0,0,\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
    "0,0,\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
    "0,0,\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
    " 9 ,0,old style ,\"\",\"\",\"\",\"\",\"\",\"kept\"\r\n";
const std::string Entry10 = "2506,1,\"Audio disc\",\"\",\"\",\"\",\"\",\"\"\r\n";
// The comma inside the quoted title must not split the field.
const std::string Entry11 = "0,2,\"Game, part 1\",\"/fast\",\"\",\"E:\\GAME\",\"GAME1\",\" 123\"\r\n";
// Ends in a bare LF where the other lines end in CRLF, so the expected strings also show whether a
// line was copied or written again.
const std::string Entry12 = "0,0,\"Empty disc\",\"E:\\RUN.EXE\",\"\",\"\",\"\",\" 0\"\n";
// Twelve records: one settings line, eight class lines and three entries. These constants are
// built in order of definition, so the parts must stay above the strings that join them.
const std::string Database = Settings + Classes + Entry10 + Entry11 + Entry12;

// Nine records, of which only the first has content. The lambda runs during static initialisation
// and reads EmptyLine, which therefore has to be defined earlier in this file.
const std::string DefaultBytes = "0,0,\"Audio CD\",\"cd-player\",\"\",\"\",\"\",\"\"\r\n" + [] {
    std::string rest;
    for (int n = 2; n <= 9; ++n)
        rest += EmptyLine;
    return rest;
}();

// Data files whose reads fail, as with a file the user may not read.
class UnreadableDataFiles : public InMemoryDataFiles {
public:
    // Only a file that exists fails to read; a missing one still gets the base class's answer.
    // That keeps "cannot be read" distinct from "not there". Writes are not overridden, so a wrong
    // write would still be recorded.
    ReadResult read(const std::string& name) override
    {
        if (has(name))
            return ReadResult::failed("RIVO.DAT could not be read: permission denied.");
        return InMemoryDataFiles::read(name);
    }
};

// Loads the table for tests that expect no read error. It uses EXPECT because the fatal ASSERT
// macros need a function returning void, so after a failure the caller still goes on with whatever
// table came back.
DiscRecords Loaded(InMemoryDataFiles& files)
{
    const LoadResult load = LoadDiscTable(files, DefaultBytes);
    EXPECT_TRUE(load.error.empty()) << load.error;
    return load.table;
}

} // namespace

TEST(DatabaseWriters, LoadReadsEveryRecordOfTheFile)
{
    InMemoryDataFiles files;
    files.files["RIVO.DAT"] = Database;
    const LoadResult load = LoadDiscTable(files, DefaultBytes);
    EXPECT_TRUE(load.fromFile);
    EXPECT_EQ(load.error, "");
    // Fatal, because the indexing below needs the records to be there. Indexes count from 1, so
    // table[11] is Entry11.
    ASSERT_EQ(load.table.RecCount(), 12);
    EXPECT_EQ(load.table[11], (DiscRecord{0, 2, "Game, part 1", "/fast", "", "E:\\GAME", "GAME1", " 123"}));
    // The unquoted title loses its trailing blank in the table, although the file's bytes keep it.
    EXPECT_EQ(load.table[9].Title, "old style");
    EXPECT_TRUE(files.writes.empty());
}

TEST(DatabaseWriters, MissingFileLoadsTheInstalledDefault)
{
    InMemoryDataFiles files;
    const LoadResult load = LoadDiscTable(files, DefaultBytes);
    EXPECT_FALSE(load.fromFile);
    EXPECT_EQ(load.error, "");
    ASSERT_EQ(load.table.RecCount(), 9);
    EXPECT_EQ(load.table[1].Command, "cd-player");
    EXPECT_TRUE(files.writes.empty());

    // The first rewrite then stores the default as the user's database.
    ASSERT_TRUE(RewriteDatabase(files, load.table).ok());
    EXPECT_EQ(files.get("RIVO.DAT"), DefaultBytes);
}

// An empty file counts as present: fromFile is true and the installed default is not used. The
// table is filled up to the nine fixed records instead.
TEST(DatabaseWriters, EmptyFileLoadsNineEmptyRecords)
{
    InMemoryDataFiles files;
    files.files["RIVO.DAT"] = "";
    const LoadResult load = LoadDiscTable(files, DefaultBytes);
    EXPECT_TRUE(load.fromFile);
    ASSERT_EQ(load.table.RecCount(), 9);
    for (int n = 1; n <= 9; ++n)
        EXPECT_EQ(load.table[n], DiscRecord{}) << n;
}

TEST(DatabaseWriters, UnreadableFileIsReportedAndNotAppendedTo)
{
    UnreadableDataFiles files;
    files.files["RIVO.DAT"] = Database;
    const LoadResult load = LoadDiscTable(files, DefaultBytes);
    EXPECT_EQ(load.error, "RIVO.DAT could not be read: permission denied.");
    EXPECT_FALSE(load.fromFile);
    EXPECT_EQ(load.table.RecCount(), 9);
    EXPECT_EQ(load.table[1].Command, "cd-player");

    // The table holds the default at this point. An append that took the failed read for a missing
    // file would put the default bytes plus one line in place of the user's twelve records.
    const Result append = AppendToDatabase(files, DiscRecord{1, 1, "New", "", "", "", "", ""}, load.table);
    EXPECT_EQ(append.error, "RIVO.DAT could not be read: permission denied.");
    EXPECT_TRUE(files.writes.empty());
    EXPECT_EQ(files.get("RIVO.DAT"), Database);
}

TEST(DatabaseWriters, RewriteKeepsWhatNobodyChanged)
{
    InMemoryDataFiles files;
    files.files["RIVO.DAT"] = Database;
    DiscRecords table = Loaded(files);

    // With no change in the table the result must match byte for byte, including the irregular
    // record 9 and the bare LF of record 12.
    ASSERT_TRUE(RewriteDatabase(files, table).ok());
    EXPECT_EQ(files.get("RIVO.DAT"), Database);

    // The default drive goes into record 1; its fields 1, 2, 6 and 8 stay.
    table[SettingsRecord].VolLabel = "E:\\";
    // Two records now differ from what was loaded. Only their lines are formatted again; the ten
    // others, Entry12 with its LF among them, come through as they were.
    table[11].Title = "Game, part 2";
    ASSERT_TRUE(RewriteDatabase(files, table).ok());
    EXPECT_EQ(files.get("RIVO.DAT"),
              "77,5,\"Audio CD\",\"player --cd\",\"player --alt\",\"C:\\MUSIC\",\"E:\\\",\" 9\"\r\n" + Classes + Entry10
                  + "0,2,\"Game, part 2\",\"/fast\",\"\",\"E:\\GAME\",\"GAME1\",\" 123\"\r\n" + Entry12);
    EXPECT_EQ(Loaded(files), table);
}

TEST(DatabaseWriters, DeleteLeavesOutOneEntry)
{
    InMemoryDataFiles files;
    files.files["RIVO.DAT"] = Database;
    const DiscRecords table = Loaded(files);

    ASSERT_TRUE(RewriteDatabaseWithout(files, table, 12).ok());
    EXPECT_EQ(files.get("RIVO.DAT"), Settings + Classes + Entry10 + Entry11);
    // The table still describes twelve records, so the file is put back before the next deletion
    // is tried against it.
    files.files["RIVO.DAT"] = Database;
    ASSERT_TRUE(RewriteDatabaseWithout(files, table, 10).ok());
    EXPECT_EQ(files.get("RIVO.DAT"), Settings + Classes + Entry11 + Entry12);
    // Entries behind the deleted one move up: the former record 11 is now number 10.
    EXPECT_EQ(Loaded(files)[10].Title, "Game, part 1");

    // The two deletions above were recorded as writes; clearing them lets the last check speak for
    // the refusals alone.
    files.writes.clear();
    // The edges of the permitted range: 0 is below the first record, 1 and 9 bound the fixed
    // records, and 13 is one past the last entry.
    for (int notAnEntry : {0, 1, 9, 13}) {
        const Result result = RewriteDatabaseWithout(files, table, notAnEntry);
        EXPECT_EQ(result.error, "Record " + std::to_string(notAnEntry) + " is not a disc entry and cannot be deleted.");
    }
    EXPECT_TRUE(files.writes.empty());
}

TEST(DatabaseWriters, DeletingTheOnlyEntryKeepsTheFixedRecords)
{
    InMemoryDataFiles files;
    files.files["RIVO.DAT"] = Settings + Classes + Entry10;
    ASSERT_TRUE(RewriteDatabaseWithout(files, Loaded(files), 10).ok());
    EXPECT_EQ(files.get("RIVO.DAT"), Settings + Classes);
}

// Another copy of the program saved between this table's read and its save:
// this save applies its own change to the file as it is now, or refuses.
TEST(DatabaseWriters, SaveAfterAnotherCopySavedKeepsBothChanges)
{
    // Names ending in x hold the other copy's version of a line, and Entry11Ours holds this run's.
    // Entry11x and Entry11Ours change the same record differently, which is the conflict that must
    // be refused.
    const std::string Entry10x = "2506,1,\"Audio disc, other copy\",\"\",\"\",\"\",\"\",\"\"\r\n";
    const std::string Entry11x = "0,2,\"Game, other copy\",\"/fast\",\"\",\"E:\\GAME\",\"GAME1\",\" 123\"\r\n";
    const std::string Entry11Ours = "0,2,\"Game, ours\",\"/fast\",\"\",\"E:\\GAME\",\"GAME1\",\" 123\"\r\n";
    // Ends in CRLF, unlike Entry12, as a line does once a writer has formatted it again.
    const std::string Entry12x = "0,0,\"Empty disc, other copy\",\"E:\\RUN.EXE\",\"\",\"\",\"\",\" 0\"\r\n";
    const std::string SettingsX = "77,5,\"Audio CD\",\"player --cd\",\"player --alt\",\"C:\\MUSIC\",\"F:\\\",\" 9\"\r\n";
    const std::string Appended = "9,1,\"Appended elsewhere\",\"\",\"\",\"\",\"\",\"\"\r\n";
    // The message gives the number and title from the table as read, not this run's new title or
    // the other copy's. A changed and a deleted record get the same text.
    const std::string Refused = "Record 11 (\"Game, part 1\") was changed elsewhere since Rivo read RIVO.DAT, so nothing was saved. "
                                "Choose \"Exit w/o Update\" and start Rivo again to see the change.";
    enum class Ours { ChangeEntry11, DeleteEntry11 };
    struct Case {
        const char* what;
        std::string otherCopyWrote;
        Ours ours;
        std::string expected;   // empty: refused
    };
    // The outcome depends on three states of a record: as read, as this run has it, and as the
    // file has it now. In "they deleted before", Entry10 is gone, so our record 11 stands at place
    // 10 and must be found by its content, not its number. In "same change" both sides made the
    // identical edit, which is no conflict.
    const Case cases[] = {
        {"they appended", Database + Appended, Ours::ChangeEntry11, Settings + Classes + Entry10 + Entry11Ours + Entry12 + Appended},
        {"they changed others", SettingsX + Classes + Entry10x + Entry11 + Entry12x, Ours::ChangeEntry11,
         SettingsX + Classes + Entry10x + Entry11Ours + Entry12x},
        {"they deleted before", Settings + Classes + Entry11 + Entry12, Ours::ChangeEntry11, Settings + Classes + Entry11Ours + Entry12},
        {"they deleted before, we delete", Settings + Classes + Entry11 + Entry12 + Appended, Ours::DeleteEntry11,
         Settings + Classes + Entry12 + Appended},
        {"same change", Settings + Classes + Entry10 + Entry11Ours + Entry12, Ours::ChangeEntry11,
         Settings + Classes + Entry10 + Entry11Ours + Entry12},
        {"they changed ours", Settings + Classes + Entry10 + Entry11x + Entry12, Ours::ChangeEntry11, ""},
        {"they changed what we delete", Settings + Classes + Entry10 + Entry11x + Entry12, Ours::DeleteEntry11, ""},
        {"they deleted ours", Settings + Classes + Entry10 + Entry12, Ours::ChangeEntry11, ""},
        {"they deleted what we delete", Settings + Classes + Entry10 + Entry12, Ours::DeleteEntry11, ""},
    };
    for (const Case& c : cases) {
        InMemoryDataFiles files;
        files.files["RIVO.DAT"] = Database;
        DiscRecords table = Loaded(files);
        // Set directly in the map, so it does not count as a write and the refused cases can still
        // expect an empty list.
        files.files["RIVO.DAT"] = c.otherCopyWrote;
        Result result;
        if (c.ours == Ours::ChangeEntry11) {
            table[11].Title = "Game, ours";
            result = RewriteDatabase(files, table);
        } else {
            result = RewriteDatabaseWithout(files, table, 11);
        }
        if (c.expected.empty()) {
            EXPECT_EQ(result.error, Refused) << c.what;
            EXPECT_TRUE(files.writes.empty()) << c.what;
            EXPECT_EQ(files.get("RIVO.DAT"), c.otherCopyWrote) << c.what;
        } else {
            EXPECT_TRUE(result.ok()) << c.what << ": " << result.error;
            EXPECT_EQ(files.get("RIVO.DAT"), c.expected) << c.what;
        }
    }

    // An append goes after whatever the file holds now.
    InMemoryDataFiles files;
    files.files["RIVO.DAT"] = Database;
    const DiscRecords table = Loaded(files);
    // Entries 10 and 12 are gone and a foreign one has been added. The append neither refuses nor
    // brings the lost entries back from the older table.
    files.files["RIVO.DAT"] = Settings + Classes + Entry11 + Appended;
    ASSERT_TRUE(AppendToDatabase(files, DiscRecord{42, 1, "Ours", "", "", "", "", ""}, table).ok());
    EXPECT_EQ(files.get("RIVO.DAT"), Settings + Classes + Entry11 + Appended + "42,1,\"Ours\",\"\",\"\",\"\",\"\",\"\"\r\n");
}

// RIVO.DAT was missing at the start and another copy has written it since:
// what that copy changed stays, what this run changed is added.
TEST(DatabaseWriters, SaveOfTheDefaultOverAFileMadeMeanwhileKeepsBothChanges)
{
    InMemoryDataFiles files;
    DiscRecords table = LoadDiscTable(files, DefaultBytes).table;
    // Replaces just the first default line, giving it a volume label; substr keeps the eight lines
    // after the first line end.
    const std::string theirs = "0,0,\"Audio CD\",\"cd-player\",\"\",\"\",\"E:\\\",\"\"\r\n" + DefaultBytes.substr(DefaultBytes.find('\n') + 1);
    files.files["RIVO.DAT"] = theirs + Entry10;
    table[3].Title = "Games";
    table[3].Command = "wine";
    ASSERT_TRUE(RewriteDatabase(files, table).ok());
    const DiscRecords written = Loaded(files);
    // Nine fixed records plus Entry10, which this run's table did not contain.
    ASSERT_EQ(written.RecCount(), 10);
    EXPECT_EQ(written[SettingsRecord].VolLabel, "E:\\");
    EXPECT_EQ(written[3].Command, "wine");
    EXPECT_EQ(written[10].Title, "Audio disc");
}

// The start-up writes the default drive and the run goes on: a later save of
// the same table must not take that write for another copy's.
TEST(DatabaseWriters, ARunThatWroteTheFileSavesAgainOverItsOwnWrite)
{
    InMemoryDataFiles files;
    files.files["RIVO.DAT"] = Database;
    DiscRecords table = Loaded(files);
    table[SettingsRecord].VolLabel = "E:\\";
    // After this call the table must count the written file as its starting point. Otherwise
    // record 1 would have been read as "", stand in the file as "E:\" and be wanted as "F:\",
    // which looks just like another copy's change and would be refused.
    ASSERT_TRUE(RewriteDatabaseAndReread(files, table).ok());
    table[SettingsRecord].VolLabel = "F:\\";
    table[11].Title = "Game, part 2";
    const Result saved = RewriteDatabase(files, table);
    ASSERT_TRUE(saved.ok()) << saved.error;
    EXPECT_EQ(Loaded(files)[SettingsRecord].VolLabel, "F:\\");
    EXPECT_EQ(Loaded(files)[11].Title, "Game, part 2");
    EXPECT_EQ(Loaded(files)[12], table[12]);
}

TEST(DatabaseWriters, AppendAddsOneLineAndChangesNothingBefore)
{
    const DiscRecord record{-7, 0, "New, disc", "E:\\GO.EXE", "", "E:\\", "NEWDISC", " 0"};
    const std::string line = "-7,0,\"New, disc\",\"E:\\GO.EXE\",\"\",\"E:\\\",\"NEWDISC\",\" 0\"\r\n";
    struct Case {
        std::string before;
        std::string after;
    };
    // The second file's last line has no line end. A CRLF must go in first, or the new record
    // would run on in the same line; the short three-field line is otherwise left alone.
    const Case cases[] = {
        {Database, Database + line},
        {Settings + Classes + "0,0,\"last line\"", Settings + Classes + "0,0,\"last line\"\r\n" + line},
    };
    for (const Case& c : cases) {
        InMemoryDataFiles files;
        files.files["RIVO.DAT"] = c.before;
        const DiscRecords table = Loaded(files);
        ASSERT_TRUE(AppendToDatabase(files, record, table).ok());
        EXPECT_EQ(files.get("RIVO.DAT"), c.after);
        const DiscRecords reread = Loaded(files);
        EXPECT_EQ(reread[reread.RecCount()], record);
    }
}

TEST(DatabaseWriters, AppendToAShortOrMissingFileLandsAfterTheFixedRecords)
{
    const DiscRecord record{42, 1, "Audio disc", "", "", "", "", ""};
    const std::string line = "42,1,\"Audio disc\",\"\",\"\",\"\",\"\",\"\"\r\n";

    InMemoryDataFiles missing;
    // With no file there, the default's nine lines are written ahead of the new one, so the record
    // becomes number 10 and not a fixed record.
    ASSERT_TRUE(AppendToDatabase(missing, record, Loaded(missing)).ok());
    EXPECT_EQ(missing.get("RIVO.DAT"), DefaultBytes + line);

    InMemoryDataFiles shortFile;
    shortFile.files["RIVO.DAT"] = Settings;
    ASSERT_TRUE(AppendToDatabase(shortFile, record, Loaded(shortFile)).ok());
    // One line was present, so eight empty ones, for records 2 to 9, must be filled in before the
    // entry.
    std::string padded = Settings;
    for (int n = 2; n <= 9; ++n)
        padded += EmptyLine;
    EXPECT_EQ(shortFile.get("RIVO.DAT"), padded + line);
    EXPECT_EQ(Loaded(shortFile)[FirstDiscEntry], record);

    InMemoryDataFiles withoutTable;
    // The table argument may be left out; the record still has to land behind the fixed ones.
    ASSERT_TRUE(AppendToDatabase(withoutTable, record).ok());
    EXPECT_EQ(Loaded(withoutTable)[FirstDiscEntry], record);
}

TEST(DatabaseWriters, DoubleQuoteIsRefusedAndNothingWritten)
{
    InMemoryDataFiles files;
    files.files["RIVO.DAT"] = Database;
    DiscRecords table = Loaded(files);
    table[11].VolLabel = "A\"B";
    const std::string refusal = "Record 11, field \"Volume label\": a double quote (\") cannot be stored in RIVO.DAT.";

    EXPECT_EQ(RewriteDatabase(files, table).error, refusal);
    // Record 10 is the one to go, but record 11 with the quote would remain and have to be
    // written, so the deletion is refused too.
    EXPECT_EQ(RewriteDatabaseWithout(files, table, 10).error, refusal);
    EXPECT_EQ(WriteBackup(files, table).error, "Record 11, field \"Volume label\": a double quote (\") cannot be stored in RIVO.SAV.");
    // The number is the one the record would receive, 12 + 1 = 13, not the 11 it was copied from.
    EXPECT_EQ(AppendToDatabase(files, table[11], table).error,
              "Record 13, field \"Volume label\": a double quote (\") cannot be stored in RIVO.DAT.");
    EXPECT_TRUE(files.writes.empty());
    EXPECT_EQ(files.get("RIVO.DAT"), Database);
    EXPECT_FALSE(files.has("RIVO.SAV"));

    // Deleting the very record that holds the quote needs no text of it.
    EXPECT_TRUE(RewriteDatabaseWithout(files, table, 11).ok());
}

TEST(DatabaseWriters, FailedWriteIsReportedAndTheOldFileStays)
{
    InMemoryDataFiles files;
    files.files["RIVO.DAT"] = Database;
    DiscRecords table = Loaded(files);
    table[10].Title = "Changed";
    // From here on the fake's writes fail with this text, and each writer must hand it on
    // unaltered.
    files.failWritesWith = "RIVO.DAT could not be written: no space left on the device.";

    EXPECT_EQ(RewriteDatabase(files, table).error, files.failWritesWith);
    // The title of record 10 was changed only in memory. The file still matches what was read, so
    // the deletion gets as far as the write and is not refused as a conflict.
    EXPECT_EQ(RewriteDatabaseWithout(files, table, 10).error, files.failWritesWith);
    EXPECT_EQ(AppendToDatabase(files, table[10], table).error, files.failWritesWith);
    EXPECT_EQ(WriteBackup(files, table).error, files.failWritesWith);
    EXPECT_EQ(files.get("RIVO.DAT"), Database);
    EXPECT_FALSE(files.has("RIVO.SAV"));
}

TEST(DatabaseWriters, BackupIsTheTableAsLoaded)
{
    InMemoryDataFiles files;
    files.files["RIVO.DAT"] = Settings + Classes + "1,1,\"no line end\"";
    const DiscRecords table = Loaded(files);
    ASSERT_TRUE(WriteBackup(files, table).ok());
    // Exactly one write, and to the backup: making it must not touch RIVO.DAT.
    EXPECT_EQ(files.writes, std::vector<std::string>{"RIVO.SAV"});
    // The backup closes the last line with CRLF, while the database keeps its unfinished one.
    EXPECT_EQ(files.get("RIVO.SAV"), Settings + Classes + "1,1,\"no line end\"\r\n");
    EXPECT_EQ(files.get("RIVO.DAT"), Settings + Classes + "1,1,\"no line end\"");
}

TEST(DatabaseWriters, EveryWriterIsReadBackUnchanged)
{
    InMemoryDataFiles files;
    // Parsed straight from the bytes, with no RIVO.DAT present, so the first rewrite below has to
    // create the file.
    DiscRecords table = ParseDatabase(DefaultBytes);
    // Adds 391 entries whose numbers run from -190000 to 200000, with some texts empty in turn.
    // For n = 12 this gives -188000, class 2, no working directory, no label and the size text "
    // 24576".
    for (int n = 10; n <= 400; ++n)
        table.append({n * 1000 - 200000, static_cast<std::int16_t>(n % 10), "Disc " + std::to_string(n) + ", with comma", "cmd /" + std::to_string(n), "",
                      n % 2 ? "E:\\" : "", n % 3 ? "LABEL" : "", " " + std::to_string(n * 2048)});

    ASSERT_TRUE(RewriteDatabase(files, table).ok());
    EXPECT_EQ(Loaded(files), table);
    ASSERT_TRUE(WriteBackup(files, table).ok());
    EXPECT_EQ(files.get("RIVO.SAV"), files.get("RIVO.DAT"));

    // The extremes: the largest 32-bit and the smallest 16-bit signed value, with every text
    // empty.
    const DiscRecord added{2147483647, -32768, "", "", "", "", "", ""};
    ASSERT_TRUE(AppendToDatabase(files, added, table).ok());
    const DiscRecords reread = Loaded(files);
    ASSERT_EQ(reread.RecCount(), 401);
    EXPECT_EQ(reread[401], added);
}

// The flag says whether the shown record was found in the table, and the number is its place, or
// the next free one if it was not.
TEST(DatabaseWriters, ShownRecordReplacesAFoundEntryOrIsAppended)
{
    const DiscRecord shown{999, 0, "Edited", "E:\\GO.EXE", "", "", "GAME1", " 123"};
    {
        InMemoryDataFiles files;
        files.files["RIVO.DAT"] = Database;
        DiscRecords table = Loaded(files);
        // Replacing changes the table in place as well as the file. The shown 999 is dropped in
        // favour of the entry's old 0, whereas the class does follow the shown record, from 2 to
        // 0.
        ASSERT_TRUE(SaveShownRecord(files, table, true, 11, shown).ok());
        // The entry keeps the identity it was found by.
        EXPECT_EQ(table[11].DiscId, 0);
        EXPECT_EQ(table[11].Title, "Edited");
        EXPECT_EQ(files.get("RIVO.DAT"), Settings + Classes + Entry10
                                             + "0,0,\"Edited\",\"E:\\GO.EXE\",\"\",\"\",\"GAME1\",\" 123\"\r\n" + Entry12);
    }
    {
        InMemoryDataFiles files;
        files.files["RIVO.DAT"] = Database;
        DiscRecords table = Loaded(files);
        ASSERT_TRUE(SaveShownRecord(files, table, false, 13, shown).ok());
        // Appending changes only the file; the caller's table stays at 12 and has to be loaded
        // again to contain the new entry.
        EXPECT_EQ(table.RecCount(), 12);
        EXPECT_EQ(files.get("RIVO.DAT"), Database + "999,0,\"Edited\",\"E:\\GO.EXE\",\"\",\"\",\"GAME1\",\" 123\"\r\n");
    }
}
