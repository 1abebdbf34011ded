// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Saving and leaving the editor: what "Update and Exit", "Exit w/o Update",
// the title bar's close button and "Delete CD" write to RIVO.DAT, and that a
// write that fails or is refused leaves the old file whole and the editor open.
#include "EditorFixture.h"

#include <QCloseEvent>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace rivo;

namespace {

// Behind the nine class records of Classes() these become records 10, 11 and 12. The arguments of
// Line run in file order: audio number, class, description, command, alternative command,
// directory, volume label, size. The 5 in First lets a test see that a stored number survives.
const std::string Entries = Line(5, 0, "First", "first.sh", "", "/games", "ONE", " 10")
                            + Line(0, 2, "Second", "-two", "", "", "TWO", " 20")
                            + Line(0, 0, "Third", "third.sh", "", "", "THREE", " 30");

// The class records, the oddly spaced one and the three entries must come back as the same bytes,
// with one line added behind them. The size in that line is the sum of the disc's files, 1000 +
// 234, written as " 1234".
TEST_F(EditorTest, NewDiscGrowsTheFileByOneLineLeavingTheRestAsItWas)
{
    // A class record with unusual spacing stays byte for byte.
    const std::string before = Classes() + "0, 0,\"Spaced\" ,\"x\",\"\",\"\",\"\",\"\"\r\n" + Entries;
    loadFile(before);
    dataDisc("GAMEDISC", {{"SETUP.EXE", 1000}, {"README.TXT", 234}});
    open();
    // keyClicks types into whatever the box already holds, so without this the proposed
    // description would be mixed into the saved one.
    text(2)->clear();   // the description proposed from the label
    QTest::keyClicks(text(2), "New Game");
    QTest::keyClicks(text(3), "run.sh --fast");
    QTest::keyClicks(text(7), "alt.sh");
    QTest::keyClicks(text(4), "/games/new");
    click(3);

    ASSERT_EQ(ended, 1);
    EXPECT_EQ(tips.destroys, 1);
    EXPECT_EQ(datFile(), before + Line(0, 0, "New Game", "run.sh --fast", "alt.sh", "/games/new", "GAMEDISC", " 1234"));
    // The new line goes to the file only; the table in memory keeps the record count it was loaded
    // with.
    EXPECT_EQ(state.DiscTable.RecCount(), ParseDatabase(before).RecCount());
}

TEST_F(EditorTest, NewEntryAfterAFileWithoutFinalLineEndStandsOnItsOwnLine)
{
    std::string before = Classes() + Entries;
    // Cuts the last CR LF. Without a line end put in first, the new record would run on from the
    // end of Third, so the expected file has "\r\n" between the old bytes and the new line.
    before.resize(before.size() - 2);
    loadFile(before);
    dataDisc("NEW", {{"A", 1}});
    open();
    text(2)->setText("Fresh");
    click(3);
    ASSERT_EQ(ended, 1);
    EXPECT_EQ(datFile(), before + "\r\n" + Line(0, 0, "Fresh", "", "", "", "NEW", " 1"));
}

TEST_F(EditorTest, NewAudioDiscIsAppendedWithItsNumber)
{
    // load and dat() work on the fake data files, loadFile and datFile() on a real file in the
    // start folder. The two pairs must not be mixed within a test.
    load(Classes());
    // Only the audio number is set. The class 1, the empty label and the size " 0" in the expected
    // line come from the editor.
    state.Disc.AudioId = 987654;
    open();
    text(2)->setText("Symphony");
    click(3);
    ASSERT_EQ(ended, 1);
    EXPECT_EQ(dat(), Classes() + Line(987654, 1, "Symphony", "", "", "", "", " 0"));
}

// Decoding the title for the window and encoding it again could change its bytes, so a save
// without an edit has to compare equal over the whole file, including the entries behind it.
TEST_F(EditorTest, UntouchedEntryIsWrittenBackByteForByte)
{
    // The title is not UTF-8; left alone, it keeps its bytes.
    const std::string before = Classes() + Line(0, 0, "\xE9t\xE9", "summer.sh", "", "", "SUMMER", " 7") + Entries;
    loadFile(before);
    dataDisc("SUMMER", {{"S", 7}});
    found(10);
    open();
    click(3);
    ASSERT_EQ(ended, 1);
    EXPECT_EQ(datFile(), before);
}

TEST_F(EditorTest, EightBitTextShowsAsWindows1252AndAnEditKeepsEveryCharacter)
{
    struct Case {
        const char* name;
        QString typed;           // appended to the title; "" leaves it alone
        std::string storedTitle;
    };
    // The stored form depends on the edit. An unchanged title keeps its bytes. With ï added it
    // still fits Windows-1252, where ï is the single byte EF. The check mark has no place there,
    // so the whole title turns to UTF-8: é grows from E9 to C3 A9 and the euro sign from 80 to E2
    // 82 AC.
    const std::vector<Case> cases = {
        {"untouched", "", "Caf\xE9 \x80"},
        {"edited, fits the record's code page", QStringLiteral(" na\u00EFve"), "Caf\xE9 \x80 na\xEFve"},
        {"edited, a character the code page lacks", QStringLiteral(" \u2713"), "Caf\xC3\xA9 \xE2\x82\xAC \xE2\x9C\x93"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The command's 8-bit text says the record is in the old code page.
        const std::string entry = Line(0, 0, "Caf\xE9 \x80", "run.sh \xE0", "", "", "CAFE", " 7");
        loadFile(Classes() + entry);
        dataDisc("CAFE", {{"C", 7}});
        found(10);
        open();
        // Byte 80 tells the code pages apart: it is the euro sign in Windows-1252 but a control
        // character in Latin-1.
        EXPECT_EQ(text(2)->text(), QStringLiteral("Caf\u00E9 \u20AC"));
        EXPECT_EQ(text(3)->text(), QStringLiteral("run.sh \u00E0"));
        text(2)->setText(text(2)->text() + c.typed);
        click(3);
        ASSERT_EQ(ended, 1);
        // The command keeps its byte E0 in all three cases, even when the title beside it has
        // become UTF-8: the choice is made for each text, not for the whole record.
        EXPECT_EQ(datFile(), Classes() + Line(0, 0, c.storedTitle, "run.sh \xE0", "", "", "CAFE", " 7"));
        // ended counts the times the editor closed, so it has to start from zero for the next
        // case's check against 1.
        ended = 0;
    }
}

TEST_F(EditorTest, EveryStoredTextIsShownAndKeptThroughSteppingAndUpdateAndExit)
{
    // A stored value in every text of the record, whatever texts it has; the
    // identity texts are what the disc in the drive shows.
    DiscRecord stored{0, 2};
    // Walking the TextFields table gives each text its own value, built from its name, so two
    // texts swapped on the way would show up as a difference.
    for (const TextField& text : TextFields)
        stored.*text.member = std::string(text.name) + " stored";
    // Label and size are overwritten after the loop because they must equal what the disc below
    // reports, EVERY and 5 bytes, or the window would show other values than the stored ones.
    stored.VolLabel = "EVERY";
    stored.SizeText = " 5";
    std::string line;
    ASSERT_TRUE(FormatRecord(stored, FirstDiscEntry, line).ok());
    // The second entry gives the step forward somewhere to go.
    const std::string before = Classes() + line + Line(0, 0, "Next", "next.sh", "", "", "NEXT", " 1");
    loadFile(before);
    dataDisc("EVERY", {{"E", 5}});
    found(FirstDiscEntry);
    open();

    // Looks the controls up on each call, so the same check serves before and after stepping.
    const auto expectShown = [&] {
        for (const DiscEntryForm::Field& field : DiscEntryForm::Fields)
            EXPECT_EQ(child<QLineEdit>(field.control)->text().toStdString(), stored.*field.text) << field.control;
    };
    expectShown();
    // Stepping away stores the fields, stepping back shows them again.
    click(6);
    click(5);
    expectShown();
    click(3);

    ASSERT_EQ(ended, 1);
    // Comparing the parsed record first names the differing values in a failure; the byte
    // comparison after it also covers spacing and the neighbouring entry.
    EXPECT_EQ(ParseDatabase(datFile())[FirstDiscEntry], stored);
    EXPECT_EQ(datFile(), before);
}

// A field holds whatever the file holds (a one-line box cuts at 32,767
// characters unless told otherwise): the disc's own entry and the one
// stepped over, every text of them long, come back byte for byte.
TEST_F(EditorTest, TheLongestTextsPassThroughEveryFieldUncut)
{
    const struct {
        const char* what;
        std::string unit;
        std::size_t bytes;
    } cases[] = {
        {"past a one-line box's default", "abcdefgh", 40000},
        {"a mebibyte of UTF-8", "caf\xc3\xa9 ", 1024 * 1024},
        {"8-bit bytes", "\xe9t\xe9 ", 40000},
    };
    for (const auto& c : cases) {
        std::string text;
        // Appends whole units, so no UTF-8 sequence is split and the length may pass the target a
        // little. "café " takes 6 bytes, so 174,763 units give 1,048,578 bytes for a target of
        // 1,048,576.
        while (text.size() < c.bytes)
            text += c.unit;
        DiscRecord own{0, 0};
        DiscRecord next{0, 0};
        for (const TextField& field : TextFields) {
            // The field's name stands at the end here and at the start in the next record, so the
            // texts differ between fields and records, and a cut tail would lose the name.
            own.*field.member = text + field.name;
            next.*field.member = field.name + text;
        }
        own.VolLabel = "LONG";
        own.SizeText = " 5";
        std::string lines;
        std::string line;
        ASSERT_TRUE(FormatRecord(own, FirstDiscEntry, line).ok());
        lines += line;
        ASSERT_TRUE(FormatRecord(next, FirstDiscEntry + 1, line).ok());
        lines += line;
        const std::string before = Classes() + lines;
        loadFile(before);
        dataDisc("LONG", {{"L", 5}});
        found(FirstDiscEntry);
        open();
        // Makes sure the long text really reached the box. Otherwise the byte comparison below
        // could pass merely because an untouched text is written back from its stored form.
        EXPECT_GT(child<QLineEdit>("Text3")->text().size(), 32767) << c.what;
        click(6);
        click(5);
        click(3);
        ASSERT_EQ(ended, 1) << c.what;
        // Compared inside EXPECT_TRUE so that a failure prints the two sizes; EXPECT_EQ would
        // print both files, which run to megabytes here.
        EXPECT_TRUE(datFile() == before) << c.what << ": " << datFile().size() << " bytes, was " << before.size();
        ended = 0;
        editor.reset();
    }
}

// The disc in the drive is a data disc without an audio number, yet the entry's stored 5 must
// survive the rewrite. The directory and alternative command, which the test leaves alone, must
// survive as well.
TEST_F(EditorTest, ExistingEntryIsRewrittenWithTheWindowsFieldsAndKeepsItsNumber)
{
    loadFile(Classes() + Entries);
    dataDisc("ONE", {{"F", 10}});
    found(10);
    open();
    text(2)->setText("First, revised");
    text(3)->setText("first.sh -x");
    pickClass(2);
    click(3);

    ASSERT_EQ(ended, 1);
    const DiscRecords written = ParseDatabase(datFile());
    ASSERT_EQ(written.RecCount(), 12);
    EXPECT_EQ(written[10], (DiscRecord{5, 2, "First, revised", "first.sh -x", "", "/games", "ONE", " 10"}));
    // Records 11 and 12 are held against the table in memory, which shows that the rewrite of
    // record 10 left its neighbours alone.
    EXPECT_EQ(written[11], state.DiscTable[11]);
    EXPECT_EQ(written[12], state.DiscTable[12]);
}

// With Zero in front, the entries stand at 10 to 13. Each ">" stores the entry being left, which
// covers 11 and 12; record 13 is still on screen when button 3 is clicked, so the save itself has
// to store it.
TEST_F(EditorTest, ChangesToSteppedEntriesAndTheLastShownAllReachTheFile)
{
    loadFile(Classes() + Line(0, 0, "Zero", "zero.sh", "", "", "ZERO", " 1") + Entries);
    dataDisc("ZERO", {{"Z", 1}});
    found(10);
    open();
    click(6);
    text(2)->setText("Changed 11");
    click(6);
    text(2)->setText("Changed 12");
    click(6);
    text(2)->setText("Changed 13");
    click(3);

    ASSERT_EQ(ended, 1);
    const DiscRecords written = ParseDatabase(datFile());
    EXPECT_EQ(written[10].Title, "Zero");
    EXPECT_EQ(written[11].Title, "Changed 11");
    EXPECT_EQ(written[12].Title, "Changed 12");
    EXPECT_EQ(written[13].Title, "Changed 13");
    EXPECT_EQ(written[11].DiscId, 5);
}

TEST_F(EditorTest, LeavingWithoutUpdateWritesNothing)
{
    struct Way {
        const char* name;
        std::function<void()> leave;
    };
    // The lambdas capture the fixture, not an editor, so each acts on the editor opened in its own
    // round.
    const std::vector<Way> ways = {
        {"Exit w/o Update", [this] { click(4); }},
        {"title-bar close, answering Yes", [this] {
             // The answer must be queued before close(), which asks its question while it runs.
             fakes.dialogs.messageAnswers = {Dialogs::Yes};
             editor->close();
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        const std::string before = Classes() + Entries;
        load(before);
        dataDisc("ONE", {{"F", 10}});
        found(10);
        ended = 0;
        tips.destroys = 0;
        open();
        text(2)->setText("Never saved");
        way.leave();
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(tips.destroys, 1);
        EXPECT_EQ(dat(), before);
        // The one write is the backup made when an existing entry is opened; RIVO.DAT must not be
        // in the list.
        EXPECT_EQ(fakes.dataFiles.writes, std::vector<std::string>{"RIVO.SAV"});
        fakes.dataFiles.writes.clear();
    }
}

TEST_F(EditorTest, FailedWriteReportsAndKeepsTheEditorOpen)
{
    for (bool existing : {true, false}) {
        SCOPED_TRACE(existing ? "existing entry" : "new disc");
        const std::string before = Classes() + Entries;
        load(before);
        dataDisc(existing ? "ONE" : "NEW", {{"F", 10}});
        state.DiscFound = existing;
        // For a new disc the current record is 13, one past the last of the twelve loaded.
        state.CurRec = existing ? 10 : 13;
        ended = 0;
        tips.destroys = 0;
        fakes.dialogs.errors.clear();
        open();
        // Set only after open(), so that the backup written while opening an existing entry
        // succeeds and the save is the write that fails.
        fakes.dataFiles.failWritesWith = "Could not write RIVO.DAT: the disk is full.";
        text(2)->setText("Typed");
        click(3);

        EXPECT_EQ(ended, 0);
        EXPECT_EQ(tips.destroys, 0);
        ASSERT_EQ(fakes.dialogs.errors, std::vector<std::string>{"Could not write RIVO.DAT: the disk is full."});
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(field(2), "Typed");
        EXPECT_EQ(dat(), before);

        // The same editor must be able to try again: once writes work, a second click saves the
        // text still in the window and closes it.
        fakes.dataFiles.failWritesWith.clear();
        click(3);
        EXPECT_EQ(ended, 1);
        EXPECT_NE(dat(), before);
    }
}

// Another copy of Rivo saved while this editor was open.
TEST_F(EditorTest, SaveOverAnotherCopysSaveKeepsItsChangeOrStaysOpen)
{
    const std::string before = Classes() + Entries;
    const std::string appended = Line(0, 0, "Fourth", "four.sh", "", "", "FOUR", " 40");
    const std::string otherSecond = Line(0, 2, "Second, theirs", "-two", "", "", "TWO", " 20");

    loadFile(before);
    dataDisc("TWO", {{"F", 20}});
    found(11);
    open();
    // Stands for the other copy's save: the file gains record 13 after this editor has read it.
    // Our change is to record 11, so the two do not collide and the saved file must hold both.
    realStart->write("RIVO.DAT", before + appended);
    text(2)->setText("Second, ours");
    click(3);
    ASSERT_EQ(ended, 1);
    EXPECT_EQ(datFile(), Classes() + Line(5, 0, "First", "first.sh", "", "/games", "ONE", " 10")
                             + Line(0, 2, "Second, ours", "-two", "", "", "TWO", " 20")
                             + Line(0, 0, "Third", "third.sh", "", "", "THREE", " 30") + appended);

    for (const char* how : {"update", "delete"}) {
        SCOPED_TRACE(how);
        // Here the other copy changed record 11, the same one this editor holds. Neither an update
        // nor a delete may win over that, so both are refused.
        const std::string theirs = Classes() + Line(5, 0, "First", "first.sh", "", "/games", "ONE", " 10") + otherSecond
                                   + Line(0, 0, "Third", "third.sh", "", "", "THREE", " 30");
        ended = 0;
        fakes.dialogs.errors.clear();
        loadFile(before);
        found(11);
        open();
        realStart->write("RIVO.DAT", theirs);
        text(2)->setText("Second, ours");
        if (std::string(how) == "update")
            click(3);
        else
            action("mDelete")->trigger();
        EXPECT_EQ(ended, 0);
        ASSERT_EQ(fakes.dialogs.errors.size(), 1U);
        // The message names the record by the title this editor loaded, not by the other copy's
        // title or the one just typed.
        EXPECT_NE(fakes.dialogs.errors[0].find("Record 11 (\"Second\") was changed elsewhere"), std::string::npos)
            << fakes.dialogs.errors[0];
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(field(2), "Second, ours");
        EXPECT_EQ(datFile(), theirs);
    }
}

// Double quotes enclose the texts in the file, so one inside a description would end it early when
// read back. The save is refused, the message shows the character, and the typed text stays for
// correction.
TEST_F(EditorTest, TextWithADoubleQuoteIsRefusedAndNothingIsWritten)
{
    const std::string before = Classes() + Entries;
    loadFile(before);
    dataDisc("ONE", {{"F", 10}});
    found(10);
    open();
    QTest::keyClicks(text(2), " \"best\"");
    click(3);
    EXPECT_EQ(ended, 0);
    ASSERT_EQ(fakes.dialogs.errors.size(), 1U);
    EXPECT_NE(fakes.dialogs.errors[0].find('"'), std::string::npos) << fakes.dialogs.errors[0];
    EXPECT_EQ(datFile(), before);
    EXPECT_EQ(field(2), "First \"best\"");
}

TEST_F(EditorTest, ReadOnlyStartFolderKeepsTheOldFile)
{
    const std::string before = Classes() + Entries;
    loadFile(before);
    dataDisc("NEW", {{"F", 1}});
    open();
    // A folder's mode governs creating and renaming files in it, not writing into a file already
    // there. The refusal expected below therefore depends on the save needing a new file in the
    // start folder.
    chmod(state.StartDir.c_str(), 0555);
    // A user such as root can write in spite of the mode, and the save would then succeed. The
    // mode is put back before the skip, which leaves the test at once.
    if (access(state.StartDir.c_str(), W_OK) == 0) {
        chmod(state.StartDir.c_str(), 0755);
        GTEST_SKIP() << "the folder stays writable for this user";
    }
    click(3);
    // Restored before the checks, because a failing ASSERT returns from the test and would leave
    // the folder read-only.
    chmod(state.StartDir.c_str(), 0755);
    EXPECT_EQ(ended, 0);
    ASSERT_EQ(fakes.dialogs.errors.size(), 1U);
    EXPECT_EQ(datFile(), before);
}

TEST_F(EditorTest, SaveGoesToTheStartFolderWhateverIsCurrent)
{
    loadFile(Classes() + Entries);
    dataDisc("NEW", {{"F", 1}});
    open();
    TempDir elsewhere;
    const std::filesystem::path previous = std::filesystem::current_path();
    // Changed after opening, so a save that used a relative path would land in the other folder.
    // The old path is restored before the first ASSERT can return.
    std::filesystem::current_path(elsewhere.path());
    text(2)->setText("Here");
    click(3);
    std::filesystem::current_path(previous);

    ASSERT_EQ(ended, 1);
    EXPECT_NE(datFile().find("\"Here\""), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path()));
}

TEST_F(EditorTest, DeleteCdRemovesTheShownEntry)
{
    struct Case {
        const char* name;
        std::string before;
        int foundRecord;
        int steps;   // ">" clicks before deleting
        std::string after;
    };
    const std::string only = Line(0, 0, "Only", "only.sh", "", "", "ONLY", " 1");
    // The record removed is the one on screen, not the one found for the disc. In the last case
    // the entries are Only 10, First 11, Second 12 and Third 13; two steps from 10 reach 12, so
    // Second goes.
    const std::vector<Case> cases = {
        {"the only entry", Classes() + only, 10, 0, Classes()},
        {"a middle entry", Classes() + Entries, 11, 0,
         Classes() + Line(5, 0, "First", "first.sh", "", "/games", "ONE", " 10")
             + Line(0, 0, "Third", "third.sh", "", "", "THREE", " 30")},
        {"after stepping", Classes() + only + Entries, 10, 2,
         Classes() + only + Line(5, 0, "First", "first.sh", "", "/games", "ONE", " 10")
             + Line(0, 0, "Third", "third.sh", "", "", "THREE", " 30")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadFile(c.before);
        dataDisc("ONLY", {{"F", 1}});
        found(c.foundRecord);
        ended = 0;
        open();
        for (int i = 0; i < c.steps; ++i)
            click(6);
        // This edit is still only in the window when the delete runs; the expected files show that
        // it reaches no entry.
        text(2)->setText("not stored first");
        action("mDelete")->trigger();
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(datFile(), c.after);
    }
}

TEST_F(EditorTest, DeleteCdKeepsChangesStoredByStepping)
{
    loadFile(Classes() + Entries);
    dataDisc("ONE", {{"F", 10}});
    found(10);
    open();
    text(2)->setText("First, kept");
    // Stepping stores the new title of record 10 and shows record 11, which the delete then
    // removes. Third moves up from 12 to 11, leaving eleven records.
    click(6);
    action("mDelete")->trigger();
    ASSERT_EQ(ended, 1);
    const DiscRecords written = ParseDatabase(datFile());
    ASSERT_EQ(written.RecCount(), 11);
    EXPECT_EQ(written[10].Title, "First, kept");
    EXPECT_EQ(written[11].Title, "Third");
}

TEST_F(EditorTest, FailedDeleteKeepsTheEditorOpen)
{
    const std::string before = Classes() + Entries;
    load(before);
    dataDisc("ONE", {{"F", 10}});
    found(11);
    open();
    // Set after open() so that the delete's write fails, not the backup's. The entry must then
    // still be in the file and the editor still open.
    fakes.dataFiles.failWritesWith = "Could not write RIVO.DAT.";
    action("mDelete")->trigger();
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(fakes.dialogs.errors, std::vector<std::string>{"Could not write RIVO.DAT."});
    EXPECT_EQ(dat(), before);
    EXPECT_TRUE(editor->isVisible());
}

} // namespace
