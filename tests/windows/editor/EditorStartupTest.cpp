// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's start-up and layout: what its fields, class list, buttons and
// menus hold when it opens for a data disc, an audio disc and an existing
// entry, and the window's geometry, tab order and caption.
#include "EditorFixture.h"

#include "data/ShippedData.h"
#include "windows/editor/DiscEditorLayout.h"

#include <QMenu>
#include <QStyle>
#include <QStyleOptionComboBox>

using namespace rivo;

namespace {

// The entry has class 2, so the label beside Text3 reads as options at first. The test then
// switches to position 0 to see the accessible name change together with the visible label.
TEST_F(EditorTest, ScreenReadersHearEachControlByItsLabel)
{
    load(Classes() + Line(0, 2, "Atlas", "-full", "", "", "ATLAS", " 12"));
    dataDisc("ATLAS", {{"A", 12}});
    found(10);
    open();
    const std::pair<const char*, const char*> names[] = {
        {"Text1", "Audio number"}, {"Text5", "Volume label"}, {"Text6", "Size"},   {"Combo1", "Disk Class"},
        {"Text2", "Description"},  {"Text3", "Cmd Opts"},     {"Text4", "Directory"}, {"Text7", "Alt Command"},
    };
    for (const auto& [control, name] : names)
        EXPECT_EQ(child<QWidget>(control)->accessibleName().toStdString(), name) << control;
    // The Find buttons say which field they fill, < and > where they go.
    const std::pair<int, const char*> buttonNames[] = {
        {1, "Find the program for Command"}, {2, "Find the Directory"}, {7, "Find the program for Alt Command"},
        {5, "Previous entry"},                {6, "Next entry"},
    };
    for (const auto& [n, name] : buttonNames)
        EXPECT_EQ(button(n)->accessibleName().toStdString(), name) << n;

    // The Command label follows the class, and so does the field's name.
    classes()->setCurrentIndex(0);
    // setCurrentIndex alone does not emit activated, which Qt keeps for a choice made by the user,
    // so the test emits it to make the editor react.
    emit classes()->activated(0);
    ASSERT_EQ(label(4), "Command:");
    EXPECT_EQ(text(3)->accessibleName(), "Command");
}

TEST_F(EditorTest, TheShippedClassNamesFitTheClassList)
{
    load(ShippedFile("RIVO.DAT"));
    dataDisc("X", {{"F", 1}});
    open();
    QComboBox* list = classes();
    // The style works out the space for text from an option describing the list. Its edit field
    // part leaves out the frame and the arrow, so comparing with the widget's full width would let
    // names through that are cut off on screen.
    QStyleOptionComboBox option;
    option.initFrom(list);
    option.editable = false;
    const QRect textArea = list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
    // Guards the loop: with an empty or nearly empty list the width checks would pass without
    // testing much.
    ASSERT_GT(list->count(), 3);
    for (int i = 0; i < list->count(); ++i)
        EXPECT_LE(list->fontMetrics().horizontalAdvance(list->itemText(i)), textArea.width())
            << list->itemText(i).toStdString() << " in " << textArea.width() << " pixels";
}

// A new disc differs from an existing entry in several ways at once: no browse buttons, no backup
// file, and class position 0, which lets the disc have its own command and directory.
TEST_F(EditorTest, NewDataDiscShowsItsIdentityAndOwnCommand)
{
    load(Classes());
    dataDisc("GAMEDISC", {{"SETUP.EXE", 1000}, {"README.TXT", 234}});
    open();

    // Numbers carry a blank where a minus sign would stand, in the window as in the file: 0 shows
    // as " 0" and 1000 + 234 as " 1234".
    EXPECT_EQ(field(1), " 0");
    EXPECT_EQ(field(5), "GAMEDISC");
    EXPECT_EQ(field(6), " 1234");
    // The description is proposed from the label; the disc's files name no program.
    EXPECT_EQ(field(2), "Gamedisc");
    for (int n : {3, 4, 7})
        EXPECT_EQ(field(n), "") << n;
    EXPECT_EQ(classes()->currentIndex(), 0);
    EXPECT_EQ(classes()->currentText(), "CD-ROM");
    EXPECT_EQ(label(4), "Command:");
    EXPECT_TRUE(button(1)->isEnabled());
    EXPECT_TRUE(button(2)->isEnabled());
    EXPECT_TRUE(text(4)->isEnabled());
    EXPECT_FALSE(button(5)->isVisible());
    EXPECT_FALSE(button(6)->isVisible());
    EXPECT_EQ(label(1), "");
    EXPECT_EQ(editor->discRoot(), "E:\\");
    EXPECT_EQ(editor->editMode(), "Disc");

    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(mainWindow.isVisible());
    EXPECT_EQ(program.editorWindow, editor.get());
    EXPECT_TRUE(editor->acceptDrops());
    EXPECT_TRUE(editor->windowFlags() & Qt::WindowStaysOnTopHint);
    // The backup is made only for an existing entry, so opening on a new disc must not write at
    // all.
    EXPECT_FALSE(fakes.dataFiles.has("RIVO.SAV"));
    EXPECT_TRUE(fakes.dataFiles.writes.empty());
}

TEST_F(EditorTest, AudioDiscTakesTheAudioClassAndTheDefaultDrive)
{
    load(Classes());
    // Without a drive in the argument the editor falls back to D:, whose root is set up below with
    // an empty label and no files, hence the size " 0".
    state.Argument = "";
    state.Disc.AudioId = 123456;
    fakes.fileSystem.roots["D:\\"] = {std::string(), std::vector<std::pair<std::string, std::int64_t>>{}};
    open();

    EXPECT_EQ(editor->discRoot(), "D:\\");
    EXPECT_EQ(field(1), " 123456");
    EXPECT_EQ(field(5), "");
    EXPECT_EQ(field(6), " 0");
    EXPECT_EQ(classes()->currentIndex(), 1);
    EXPECT_EQ(classes()->currentText(), "Audio CD");
    EXPECT_EQ(label(4), "Cmd Opts:");
    // With a class chosen, the program and directory come from the class, so both Find buttons and
    // the directory field are off. The button for the alternative command stays on.
    EXPECT_FALSE(button(1)->isEnabled());
    EXPECT_FALSE(button(2)->isEnabled());
    EXPECT_FALSE(text(4)->isEnabled());
    EXPECT_TRUE(button(7)->isEnabled());
}

// The minus sign takes the place of the blank, so -7 shows as "-7" and not " -7".
TEST_F(EditorTest, NegativeAudioIdentityHasNoLeadingBlank)
{
    load(Classes());
    state.Disc.AudioId = -7;
    open();
    EXPECT_EQ(field(1), "-7");
}

TEST_F(EditorTest, UnreadableDriveGivesEmptyLabelAndZeroSize)
{
    load(Classes());
    // No root is set up for this drive, so reading it fails. Label and size then look like those
    // of an empty audio disc, and the class list also comes up at position 1, although no audio
    // number is set here.
    state.Argument = "Q";
    open();
    EXPECT_EQ(field(5), "");
    EXPECT_EQ(field(6), " 0");
    EXPECT_EQ(classes()->currentIndex(), 1);
}

TEST_F(EditorTest, ExistingClassEntryOpensOnItsRecordAndBacksUpTheTable)
{
    const std::string bytes = Classes() + Line(0, 0, "First", "run.sh", "", "/games", "ONE", " 10")
                              + Line(0, 3, "Letters", "letters.doc", "other.doc", "", "DOCS", " 99")
                              + Line(0, 0, "Last", "last.sh", "", "", "LAST", " 5");
    load(bytes);
    dataDisc("DOCS", {{"LETTERS.DOC", 99}});
    // The middle one of three entries, so opening on the first or last record by mistake would
    // show other texts.
    found(11);
    open();

    EXPECT_EQ(classes()->currentIndex(), 3);
    EXPECT_EQ(classes()->currentText(), "Windows document");
    EXPECT_EQ(label(4), "Cmd Opts:");
    EXPECT_EQ(field(2), "Letters");
    EXPECT_EQ(field(3), "letters.doc");
    EXPECT_EQ(field(7), "other.doc");
    EXPECT_EQ(field(4), "");
    EXPECT_EQ(field(5), "DOCS");
    EXPECT_EQ(field(6), " 99");
    EXPECT_TRUE(action("mClass")->isEnabled());
    EXPECT_TRUE(action("mDelete")->isEnabled());
    EXPECT_TRUE(button(5)->isVisible());
    EXPECT_TRUE(button(6)->isVisible());

    // The backup must equal the loaded table byte for byte, while RIVO.DAT itself stays as it was:
    // opening alone changes nothing in it.
    EXPECT_EQ(fakes.dataFiles.get("RIVO.SAV"), bytes);
    EXPECT_EQ(state.CurRec, 11);
    EXPECT_EQ(dat(), bytes);
}

TEST_F(EditorTest, FailedBackupLeavesTheEditorUsable)
{
    load(Classes() + Line(0, 0, "Only", "run.sh"));
    dataDisc("X", {});
    found(10);
    // Set before open(), unlike in the save tests, so that the backup is the write that fails. The
    // editor opens all the same and shows no error.
    fakes.dataFiles.failWritesWith = "The disk is full.";
    open();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(field(2), "Only");
    EXPECT_TRUE(fakes.dialogs.errors.empty());
}

// Class records 1, 2 and 4 have a command, 3 has none: list positions and
// record numbers part after position 2.
std::string ClassesWithAGap()
{
    std::string bytes = Line(0, 0, "Audio CD", "xdg-open cdda://", "", "", "D:\\");
    bytes += Line(0, 0, "Wine", "wine");
    bytes += Line(0, 0, "Unused", "");
    bytes += Line(0, 0, "Viewer", "view");
    // Blank records fill the class part up to nine, so that an entry appended to these bytes
    // becomes record 10.
    for (int record = 5; record <= 9; ++record)
        bytes += Line(0, 0, "");
    return bytes;
}

// Position 0 is CD-ROM, which is no record. Audio CD and Wine keep 1 and 2, Unused drops out, and
// Viewer, record 4, moves to position 3. The stored class 4 must therefore select position 3.
TEST_F(EditorTest, ClassListHoldsOnlyClassesWithACommand)
{
    load(ClassesWithAGap() + Line(0, 4, "Pictures", "-slides", "", "", "PICS", " 1"));
    dataDisc("PICS", {{"A.JPG", 1}});
    found(10);
    open();

    ASSERT_EQ(classes()->count(), 4);
    EXPECT_EQ(classes()->itemText(0), "CD-ROM");
    EXPECT_EQ(classes()->itemText(1), "Audio CD");
    EXPECT_EQ(classes()->itemText(2), "Wine");
    EXPECT_EQ(classes()->itemText(3), "Viewer");
    EXPECT_EQ(classes()->currentIndex(), 3);
}

TEST_F(EditorTest, PickingAClassStoresItsRecordNumber)
{
    load(ClassesWithAGap());
    dataDisc("PICS", {{"A.JPG", 1}});
    open();
    // Takes list position 3, which is Viewer. The saved line must hold its record number 4;
    // storing the position would point at the class without a command.
    pickClass(3);
    EXPECT_EQ(classes()->currentText(), "Viewer");
    EXPECT_EQ(label(4), "Cmd Opts:");
    click(3);
    ASSERT_EQ(ended, 1);
    // The description is the one proposed from the label.
    EXPECT_EQ(dat(), ClassesWithAGap() + Line(0, 4, "Pics", "", "", "", "PICS", " 1"));
}

TEST_F(EditorTest, StoredClassTheListCannotShowIsKept)
{
    // Class 3 has no command, so the list cannot show it; the entry keeps it.
    const std::string bytes = ClassesWithAGap() + Line(0, 3, "Odd", "opts", "", "", "ODD", " 2");
    load(bytes);
    dataDisc("ODD", {{"F", 2}});
    found(10);
    open();
    // Position -1 is Qt's value for nothing selected. The label still treats the entry as having a
    // class, and the save must write the stored 3 back, not a number worked out from the empty
    // selection.
    EXPECT_EQ(classes()->currentIndex(), -1);
    EXPECT_EQ(label(4), "Cmd Opts:");
    click(3);
    ASSERT_EQ(ended, 1);
    EXPECT_EQ(dat(), bytes);
}

TEST_F(EditorTest, EveryControlSitsAtItsPlace)
{
    load(Classes());
    open();
    for (const ControlRow& control : DiscEditorControls()) {
        // Rows of this kind have no widget to look up, so the search below would fail for them.
        if (control.kind == ControlKind::NoVisiblePart)
            continue;
        const QString name = QString::fromUtf8(control.name);
        auto* widget = editor->findChild<QWidget*>(name);
        ASSERT_NE(widget, nullptr) << name.toStdString();
        // The layout counts 15 units to a pixel, so a width of 1200 means 80 pixels. The division
        // is in whole numbers and drops any remainder.
        EXPECT_EQ(widget->geometry(), QRect(control.left / 15, control.top / 15, control.width / 15, control.height / 15))
            << name.toStdString();
    }
    auto* client = child<QWidget>("Client");
    EXPECT_EQ(client->size(), QSize(365, 247));
    // The client area, below the menu bar, lies where the layout puts it:
    // it ends at y 298, above the tips window at 300.
    editor->show();
    EXPECT_EQ(QRect(client->mapToGlobal(QPoint(0, 0)), client->size()), QRect(75, 51, 365, 247));
    // Equal minimum and maximum sizes are what keep the window from being resized.
    EXPECT_EQ(editor->minimumSize(), editor->maximumSize());
    EXPECT_EQ(editor->objectName(), "RIVOD");
    EXPECT_EQ(editor->windowTitle(), "Rivo Disk Entry");
    EXPECT_FALSE(editor->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(editor->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(editor->palette().color(QPalette::Window), QColor(192, 192, 192));
    EXPECT_EQ(child<QLabel>("Label6")->palette().color(QPalette::WindowText), QColor(0, 0, 192));
    EXPECT_TRUE(child<QLabel>("Label6")->text().startsWith("Rivo Version 1.0"));
    EXPECT_EQ(child<QLabel>("Label6")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    for (int n : {2, 3, 4, 5, 7})
        EXPECT_EQ(child<QLabel>(("Label" + std::to_string(n)).c_str())->alignment() & Qt::AlignHorizontal_Mask,
                  Qt::AlignRight)
            << n;
    // Audio number, volume label and size identify the disc and cannot be typed over.
    for (int n : {1, 5, 6})
        EXPECT_FALSE(text(n)->isEnabled()) << n;
}

TEST_F(EditorTest, MenusAtOpening)
{
    load(Classes());
    open();
    auto* edit = child<QMenu>("mEdit");
    auto* help = child<QMenu>("mhelpm");
    EXPECT_EQ(edit->title(), "&Edit");
    EXPECT_EQ(help->title(), "&Help");

    QStringList entries;
    // actions() also returns hidden entries, so Tips and Look up online appear in this list
    // although the checks below expect them to be invisible.
    for (QAction* entry : edit->actions())
        entries << (entry->isSeparator() ? QStringLiteral("-") : entry->text());
    EXPECT_EQ(entries,
              QStringList({"&Paste", "-", "CD &Classes", "Delete CD", "-", "&Default Drive", "&Tips", "&Look up online"}));
    EXPECT_TRUE(action("mPaste")->isEnabled());
    EXPECT_FALSE(action("mClass")->isEnabled());
    EXPECT_FALSE(action("mDelete")->isEnabled());
    EXPECT_TRUE(action("mSetup")->isEnabled());
    EXPECT_FALSE(action("mTips")->isVisible());
    EXPECT_FALSE(action("mLookUp")->isVisible()) << "an audio disc's";
    EXPECT_EQ(action("mhelp")->text(), "&Contents");
    EXPECT_EQ(action("mAbout")->text(), "&About");
}

TEST_F(EditorTest, TabVisitsTheFieldsBeforeAnyButton)
{
    load(Classes());
    dataDisc("GAMEDISC", {{"SETUP.EXE", 1}});
    // Tab moves the focus only in an active window, which is why this test does not use plain
    // open().
    openActive();
    ASSERT_EQ(QApplication::focusWidget(), text(2));

    QStringList visited;
    // The chain has ten stops, so the eleventh Tab must be back at Text3, which proves that it
    // closes. The disabled identity fields and the hidden browse buttons are passed over.
    for (int i = 0; i < 11; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(visited, QStringList({"Text3", "Text4", "Text7", "Command3", "Command4", "Combo1", "Command1",
                                    "Command2", "Command7", "Text2", "Text3"}));
}

// Class 2 turns off the directory field and the first two Find buttons, so Text4, Command1 and
// Command2 drop out of the chain. An existing entry shows the browse buttons, which join it after
// Command7. Nine Tabs lead back to Text2.
TEST_F(EditorTest, TabSkipsDisabledFindButtonsAndVisitsTheBrowseButtons)
{
    load(Classes() + Line(0, 2, "Game", "-fullscreen", "", "", "G", " 1"));
    dataDisc("G", {{"F", 1}});
    found(10);
    openActive();
    QStringList visited;
    for (int i = 0; i < 9; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(visited, QStringList({"Text3", "Text7", "Command3", "Command4", "Combo1", "Command7", "Command5",
                                    "Command6", "Text2"}));
}

TEST_F(EditorTest, BackgroundRestoresTheModeCaption)
{
    load(Classes());
    open();
    EXPECT_EQ(editor->windowTitle(), "Rivo Disk Entry");
    // A label has no caption of its own, so the opening title stays. Only the background sets the
    // mode's caption, which differs from the opening one; a button replaces it with its own text
    // until the pointer is over the background again.
    pointerOver(child<QLabel>("Label2"));
    EXPECT_EQ(editor->windowTitle(), "Rivo Disk Entry");
    pointerOverBackground();
    EXPECT_EQ(editor->windowTitle(), "Rivo Disc Entry/Edit");

    pointerOver(button(3));
    EXPECT_EQ(editor->windowTitle(), "Save All Changes and Exit");
    pointerOverBackground();
    EXPECT_EQ(editor->windowTitle(), "Rivo Disc Entry/Edit");
}

} // namespace
