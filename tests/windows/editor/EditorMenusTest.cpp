// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Stepping through the entries and class records, and the editor's menu
// entries: CD Classes, Default Drive, Paste, Tips, Contents and About.
#include "EditorFixture.h"

#include <QClipboard>
#include <QMenu>

using namespace rivo;

namespace {

// Drives the editor through its step buttons, menu actions and keys, with scripted dialogs,
// clipboard, tips and help, and checks the shared state, the fields shown and the bytes written. A
// test loads a table, puts a disc in the drive and then opens the editor; calling found() before
// opening ties the disc to a record. Stepping and switching to the classes move edited fields into
// the table in memory, and button 3 saves that table and ends the editor. The helper here numbers
// title, command, label and size alike, so a field shown tells which of records 10 to 13 it came
// from.
std::string FourEntries()
{
    std::string bytes;
    for (int n = 1; n <= 4; ++n)
        bytes += Line(0, 0, "Entry " + std::to_string(n), "e" + std::to_string(n) + ".sh", "", "",
                      "E" + std::to_string(n), " " + std::to_string(n));
    return bytes;
}

TEST_F(EditorTest, BrowseButtonsStopAtTheFirstAndLastEntry)
{
    load(Classes() + FourEntries());   // records 10 to 13
    dataDisc("E1", {{"F", 1}});
    found(10);
    open();

    // Button 5 steps back and button 6 forward. At record 10 the step back must be refused, or the
    // editor would walk into the class records.
    click(5);
    EXPECT_EQ(state.CurRec, 10);
    EXPECT_EQ(label(1), "");
    click(6);
    EXPECT_EQ(state.CurRec, 11);
    // The position counts entries, not records: the nine class records are left out, so record 11
    // shows as 2 and record 13 as 4.
    EXPECT_EQ(label(1), "2");
    EXPECT_EQ(field(2), "Entry 2");
    EXPECT_EQ(field(5), "E2");
    EXPECT_EQ(field(6), " 2");
    click(6);
    click(6);
    EXPECT_EQ(state.CurRec, 13);
    EXPECT_EQ(label(1), "4");
    click(6);
    EXPECT_EQ(state.CurRec, 13);
    click(5);
    EXPECT_EQ(state.CurRec, 12);
    EXPECT_EQ(field(3), "e3.sh");
}

TEST_F(EditorTest, SteppingShowsEachEntrysClass)
{
    // The second number of each line is the entry's class: 0 shows as CD-ROM and 2 as the class of
    // record 2, Windows program.
    load(Classes() + Line(0, 0, "Own", "own.sh", "", "", "A", " 1") + Line(0, 2, "Wine game", "-x", "", "", "B", " 2"));
    dataDisc("A", {{"F", 1}});
    found(10);
    open();
    click(6);
    EXPECT_EQ(classes()->currentText(), "Windows program");
    // Stepping must also refresh what depends on the class: for class 2 the command field is
    // renamed to options and button 1 is disabled. Stepping back checks that both are restored.
    EXPECT_EQ(label(4), "Cmd Opts:");
    EXPECT_FALSE(button(1)->isEnabled());
    click(5);
    EXPECT_EQ(classes()->currentText(), "CD-ROM");
    EXPECT_EQ(label(4), "Command:");
    EXPECT_TRUE(button(1)->isEnabled());
}

TEST_F(EditorTest, NewDiscCannotStepNorReachClassesOrDelete)
{
    load(Classes() + FourEntries());
    dataDisc("NEW", {{"F", 9}});
    // No entry is tied to this disc, since found() is not called. Record 11 has neighbours on both
    // sides, so a step that wrongly worked would show as 10 or 12.
    state.CurRec = 11;
    open();
    click(5);
    click(6);
    EXPECT_EQ(state.CurRec, 11);
    action("mClass")->trigger();
    EXPECT_FALSE(editor->classMode());
    action("mDelete")->trigger();
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(fakes.dataFiles.writes.empty());
}

TEST_F(EditorTest, ClassRecordsAreReachedFromTwoAndStepBetweenOneAndNine)
{
    load(Classes() + FourEntries());
    dataDisc("E2", {{"F", 2}});
    found(11);
    open();
    // This edit is not saved by hand. Switching to the classes must first store the fields in
    // record 11, because the same fields are then filled from record 2.
    text(2)->setText("Entry 2, changed");
    action("mClass")->trigger();

    EXPECT_TRUE(editor->classMode());
    EXPECT_EQ(editor->editMode(), "Class");
    EXPECT_FALSE(action("mClass")->isEnabled());
    EXPECT_FALSE(action("mDelete")->isEnabled());
    EXPECT_FALSE(classes()->isVisible());
    EXPECT_FALSE(child<QLabel>("Label1")->isVisible());
    EXPECT_EQ(state.DiscTable[11].Title, "Entry 2, changed");
    EXPECT_EQ(state.CurRec, 2);
    EXPECT_EQ(field(2), "Windows program");
    EXPECT_EQ(field(3), "wine");
    EXPECT_EQ(field(4), "/opt/wine");

    pointerOverBackground();
    EXPECT_EQ(editor->windowTitle(), "Rivo Class Entry/Edit");

    click(5);
    EXPECT_EQ(state.CurRec, 1);
    EXPECT_EQ(field(2), "Audio CD");
    EXPECT_EQ(field(5), "D:\\");
    click(5);
    EXPECT_EQ(state.CurRec, 1);
    // From record 1 eight steps reach record 9. Ten clicks go past that, so a missing upper limit
    // would end at record 11, among the disc entries.
    for (int i = 0; i < 10; ++i)
        click(6);
    EXPECT_EQ(state.CurRec, 9);
}

TEST_F(EditorTest, ClassNameChangedInClassModeIsSaved)
{
    load(Classes() + FourEntries());
    dataDisc("E1", {{"F", 1}});
    found(10);
    open();
    action("mClass")->trigger();
    // The switch lands on record 2 and this step goes on to record 3. Stepping back after the edit
    // is what puts the new name into the table, so the save must write a record that is no longer
    // shown.
    click(6);
    text(2)->setText("Office document");
    click(5);
    click(3);
    ASSERT_EQ(ended, 1);
    const DiscRecords written = ParseDatabase(dat());
    EXPECT_EQ(written[3].Title, "Office document");
    // Record 2 is shown when saving, and its fields are stored again. It must come out equal to
    // the one in memory, without picking up the text typed for record 3.
    EXPECT_EQ(written[2], state.DiscTable[2]);
}

TEST_F(EditorTest, DefaultDriveTakesTheFirstLetterTyped)
{
    struct Case {
        std::string answer;
        std::string volLabel;
    };
    // The first letter of the answer is taken in the case typed, so "games" gives "g:\\". An empty
    // answer leaves the loaded "D:\\" in place.
    for (const Case& c : std::vector<Case>{{"f", "f:\\"}, {"games", "g:\\"}, {"", "D:\\"}}) {
        SCOPED_TRACE(c.answer);
        load(Classes() + FourEntries());
        // The drives are made in the order G, E, yet E is expected as the proposal, so the lowest
        // letter counts and not the order they were added in.
        fakes.diskSpace.makeCdrom('G');
        fakes.diskSpace.makeCdrom('E');
        fakes.dialogs.inputs.clear();
        fakes.dialogs.inputAnswers = {c.answer};
        dataDisc("E1", {{"F", 1}});
        found(10);
        open();
        // Cleared after opening, so that the check at the end of the round sees just what the menu
        // command wrote: the new drive stays in memory until a save.
        fakes.dataFiles.writes.clear();
        action("mSetup")->trigger();

        ASSERT_EQ(fakes.dialogs.inputs.size(), 1U);
        EXPECT_EQ(fakes.dialogs.inputs[0].prompt, "Enter letter of default CD-ROM Drive");
        EXPECT_EQ(fakes.dialogs.inputs[0].title, "");
        EXPECT_EQ(fakes.dialogs.inputs[0].defaultAnswer, "E");
        EXPECT_EQ(state.DiscTable[1].VolLabel, c.volLabel);
        EXPECT_TRUE(fakes.dataFiles.writes.empty());
    }
}

TEST_F(EditorTest, DefaultDriveProposesNothingWithoutACdromDrive)
{
    load(Classes());
    open();
    action("mSetup")->trigger();
    ASSERT_EQ(fakes.dialogs.inputs.size(), 1U);
    EXPECT_EQ(fakes.dialogs.inputs[0].defaultAnswer, "");
    EXPECT_EQ(state.DiscTable[1].VolLabel, "D:\\");
}

TEST_F(EditorTest, DefaultDriveChosenWhileRecordOneIsShownSurvivesSteppingOn)
{
    load(Classes() + FourEntries());
    dataDisc("E1", {{"F", 1}});
    found(10);
    open();
    action("mClass")->trigger();
    // One step back from record 2 shows record 1, whose label field holds the default drive. The
    // command has to change that field as well as the table.
    click(5);
    fakes.dialogs.inputAnswers = {"h"};
    action("mSetup")->trigger();
    EXPECT_EQ(field(5), "h:\\");
    // Stepping stores the shown fields in the record being left. Had the field still held "D:\\",
    // this step would overwrite the drive just chosen.
    click(6);
    EXPECT_EQ(state.DiscTable[1].VolLabel, "h:\\");
}

TEST_F(EditorTest, DefaultDriveReachesTheFileWithTheNextRewrite)
{
    load(Classes() + FourEntries());
    dataDisc("E1", {{"F", 1}});
    found(10);
    open();
    fakes.dialogs.inputAnswers = {"e"};
    // Record 10 is the one on display, yet the save writes the whole table, so the drive changed
    // in record 1 goes into the file with it.
    action("mSetup")->trigger();
    click(3);
    EXPECT_EQ(ParseDatabase(dat())[1].VolLabel, "e:\\");
}

TEST_F(EditorTest, PasteReplacesTheSelectionOfTheFocusedField)
{
    load(Classes());
    openActive();
    text(3)->setText("run OLD --fast");
    text(3)->setFocus();
    // Four characters in, three long: exactly "OLD". The text on both sides must survive the
    // paste.
    text(3)->setSelection(4, 3);
    fakes.clipboard.contents = "NEW";
    action("mPaste")->trigger();
    EXPECT_EQ(field(3), "run NEW --fast");

    // Moving the cursor drops any selection, so this second paste inserts at the front and
    // replaces nothing.
    text(3)->setCursorPosition(0);
    action("mPaste")->trigger();
    EXPECT_EQ(field(3), "NEWrun NEW --fast");

    // The class box has the focus but is no text field. Pasting there must neither choose another
    // class nor add one to the four listed.
    classes()->setFocus();
    const int position = classes()->currentIndex();
    action("mPaste")->trigger();
    EXPECT_EQ(classes()->currentIndex(), position);
    EXPECT_EQ(classes()->count(), 4);
}

TEST_F(EditorTest, PastedLineBreaksBecomeOneLine)
{
    struct Case {
        std::string clipboard;
        std::string field;
    };
    // Breaks at the end are dropped and each break between words becomes one blank. A carriage
    // return with its line feed counts as one break, so "two\r\nthree" gets a single blank; a lone
    // break pastes nothing.
    const Case cases[] = {
        {"run.sh --fast\n", "[run.sh --fast]"},
        {"run.sh --fast\r\n\r\n", "[run.sh --fast]"},
        {"one\ntwo\r\nthree\rfour", "[one two three four]"},
        {"\n", "[]"},
    };
    load(Classes());
    openActive();
    for (const Case& c : cases) {
        fakes.clipboard.contents = c.clipboard;
        // Edit, Paste; Ctrl+V; Shift+Insert.
        for (int way = 0; way < 3; ++way) {
            text(3)->setText("[]");
            text(3)->setFocus();
            // The cursor stands between the brackets, so the result shows both where the text went
            // in and whether a blank was left at either end of it.
            text(3)->setCursorPosition(1);
            if (way == 0)
                action("mPaste")->trigger();
            else if (way == 1)
                QTest::keyClick(text(3), Qt::Key_V, Qt::ControlModifier);
            else
                QTest::keyClick(text(3), Qt::Key_Insert, Qt::ShiftModifier);
            EXPECT_EQ(field(3), c.field) << c.clipboard << " pasted the way " << way;
        }
    }
    // The context menu's Paste goes to the system clipboard itself.
    QApplication::clipboard()->setText("one\ntwo\n");
    // Calling paste() on the field bypasses the editor's menu action and the scripted clipboard,
    // so the line breaks have to be handled in the field itself.
    text(2)->clear();
    text(2)->paste();
    EXPECT_EQ(field(2), "one two");
    click(3);
    EXPECT_TRUE(fakes.dialogs.errors.empty());
}

TEST_F(EditorTest, TipsAreEditedFromTheKeyboardAndWrittenAtOnce)
{
    load(Classes());
    openActive();
    // The menu entry is hidden, so the key combination must work without it. It opens the tip of
    // topic 1 for editing and leaves the editor open.
    EXPECT_FALSE(action("mTips")->isVisible());
    QTest::keyClick(editor.get(), Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(tips.requests, (std::vector<ScriptedTips::Request>{{1, TipMode::Authoring}}));
    EXPECT_EQ(tips.destroys, 1);
    EXPECT_EQ(ended, 0);
}

TEST_F(EditorTest, ContentsAndF1OpenTheHelp)
{
    load(Classes());
    openActive();
    action("mhelp")->trigger();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    text(3)->setFocus();
    QTest::keyClick(text(3), Qt::Key_F1);
    // Contents and F1 in the field focused on opening both ask for topic 0, while F1 in Command
    // asks for that field's own topic, 120.
    EXPECT_EQ(fakes.help.shown, (std::vector<int>{0, 0, 120}));
}

TEST_F(EditorTest, AboutShowsTheMainWindowInsteadOfTheEditor)
{
    load(Classes());
    open();
    action("mAbout")->trigger();
    EXPECT_TRUE(state.AboutMode);
    EXPECT_TRUE(mainWindow.isVisible());
    // The editor is hidden but not ended, so it can be shown again with its state intact.
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(ended, 0);
}

TEST_F(EditorTest, TheCommandTipHidesWhileTheAboutDisplayShows)
{
    load(Classes());
    openActive();
    text(3)->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(tips.requests, (std::vector<ScriptedTips::Request>{{5, TipMode::Hint}}));

    QTest::keyClick(editor.get(), Qt::Key_H, Qt::AltModifier);
    QApplication::processEvents();
    // Counted once the menu is open, because opening it may already hide the tip. A higher count
    // afterwards therefore comes from choosing About.
    const int hides = tips.hides;
    QTest::keyClick(child<QMenu>("mhelpm"), Qt::Key_A);
    QApplication::processEvents();
    ASSERT_TRUE(state.AboutMode);
    EXPECT_GT(tips.hides, hides);
    EXPECT_FALSE(editor->tipPending()) << "the menu closing must not bring the tip back";
    EXPECT_FALSE(editor->tipVisible());
    // Taken before the editor returns, so that exactly one new request is proven: the tip shows
    // again, and not twice.
    const std::size_t shown = tips.requests.size();

    // The editor comes back with the focus in Command: the tip shows again.
    editor->show();
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), text(3));
    EXPECT_EQ(tips.requests.size(), shown + 1);
    EXPECT_TRUE(editor->tipVisible());
}

TEST_F(EditorTest, AboutChosenFromTheMenuLeavesTheFocusWhereItWas)
{
    load(Classes());
    openActive();
    // Description has the focus, and no tip is requested for it. The menu takes the keyboard for a
    // while, and the focus must be back here when the editor is shown again.
    ASSERT_EQ(QApplication::focusWidget(), text(2));
    QTest::keyClick(editor.get(), Qt::Key_H, Qt::AltModifier);
    QApplication::processEvents();
    auto* help = child<QMenu>("mhelpm");
    ASSERT_TRUE(help->isVisible());
    QTest::keyClick(help, Qt::Key_A);
    QApplication::processEvents();
    EXPECT_TRUE(state.AboutMode);
    EXPECT_FALSE(editor->isVisible());

    editor->show();
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    EXPECT_EQ(QApplication::focusWidget(), text(2));
    EXPECT_TRUE(tips.requests.empty());
    EXPECT_FALSE(editor->tipPending());
}

// A sync tool's conflict copy beside RIVO.DAT: the File menu shows while
// there is one, tells what a merge would do, and merges on Merge only.
TEST_F(EditorTest, TheFileMenuMergesAConflictCopy)
{
    const std::string game = Line(0, 2, "Game", "run", "", "", "GAME", " 1");
    const std::string atlas = Line(0, 2, "Atlas", "", "", "", "ATLAS", " 7");
    loadFile(Classes() + game);
    open();
    ASSERT_NE(child<QMenu>("mFile"), nullptr);
    EXPECT_FALSE(child<QMenu>("mFile")->menuAction()->isVisible()) << "no copy, no File menu";
    // The editor is destroyed before the copy is written, and the next open() builds a new one
    // that finds the copy.
    editor.reset();

    const std::string copy = "RIVO.sync-conflict-20270104-101500-ABCDEF7.DAT";
    // The copy holds the same classes and Game plus Atlas. The question therefore counts 1
    // lacking, 1 the same and 0 differing; the nine class records are not counted.
    realStart->write(copy, Classes() + game + atlas);
    found(10);
    open();
    EXPECT_TRUE(child<QMenu>("mFile")->menuAction()->isVisible());
    EXPECT_TRUE(action("mMerge")->isVisible());

    fakes.dialogs.messageAnswers = {Dialogs::No};
    action("mMerge")->trigger();
    ASSERT_EQ(fakes.dialogs.messages.size(), 1u);
    EXPECT_EQ(fakes.dialogs.messages[0].prompt, copy + " is a conflict copy from another machine. It holds 1 entry that RIVO.DAT lacks, "
                                                       "1 the same and 0 that differ (those stay as they are here).\n\nMerge it into RIVO.DAT?");
    // Answering No leaves the file byte for byte as it was, and the copy stays available for the
    // second attempt.
    EXPECT_EQ(datFile(), Classes() + game);

    fakes.dialogs.messageAnswers = {Dialogs::Yes};
    action("mMerge")->trigger();
    EXPECT_EQ(datFile(), Classes() + game + atlas);
    // The merge leaves RIVO.SAV beside the data file and renames the copy. With the new ending it
    // no longer counts as a conflict copy, which is why the File menu disappears.
    EXPECT_EQ(EntriesOf(realStart->path()), (std::vector<std::string> {"RIVO.DAT", "RIVO.SAV", copy + ".merged"}));
    EXPECT_FALSE(child<QMenu>("mFile")->menuAction()->isVisible());
    EXPECT_TRUE(fakes.dialogs.errors.empty());

    // The merged entry is one step on.
    EXPECT_EQ(field(2), "Game");
    // Atlas is reached without reopening the editor, so the merge must have updated the table in
    // memory as well as the file.
    click(6);
    EXPECT_EQ(field(2), "Atlas");
}

} // namespace
