// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The aids for the command fields: files dropped on the editor, the three
// Find buttons, the caption hints, and tip 5 beside the Command field.
#include "EditorFixture.h"

#include "windows/tips/Tips.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWindow>

using namespace rivo;

namespace {

// Sends the editor made-up drops, clicks, pointer moves and key presses, then reads the outcome
// from its fields, its window title and the tips object. The fixture's cases put the database and
// disc in place before open(), since the editor is opened on that state. In them ScriptedTips only
// records what is asked of it; the last case wires up its own program with real Tips to see an
// actual window. Drop() sends the enter event before the drop, as a real drag does, and both are
// handled inside sendEvent, so the mime data can live on the stack.
void Drop(QWidget* target, const QStringList& paths)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

// One editor serves all the cases, so each drop also has to replace what the case before it left
// in the fields.
TEST_F(EditorTest, DroppedFileFillsCommandAndDirectory)
{
    struct Case {
        QStringList dropped;
        std::string command;
        std::string directory;
    };
    // Of several dropped files only the first counts. A file directly under the root gives "/" as
    // its directory, not an empty text, and blanks at the end of a name are cut:
    // "/media/cd/Start.exe  " becomes "/media/cd/Start.exe".
    const std::vector<Case> cases = {
        {{"/apps/View/VIEW.EXE"}, "/apps/View/VIEW.EXE", "/apps/View"},
        {{"/home/me/Games/run game.sh", "/b/second", "/c/third"}, "/home/me/Games/run game.sh", "/home/me/Games"},
        {{"/setup.sh"}, "/setup.sh", "/"},
        {{"/media/cd/Start.exe  "}, "/media/cd/Start.exe", "/media/cd"},
    };
    load(Classes());
    dataDisc("X", {{"F", 1}});
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // A marker text, so a drop that left the directory alone would show up as a failure.
        text(4)->setText("unchanged?");
        Drop(editor.get(), c.dropped);
        EXPECT_EQ(field(3), c.command);
        EXPECT_EQ(field(4), c.directory);
    }
}

// The entry is record 10, after the nine class records. Once mClass is triggered the fields show a
// class instead, here record 2, "Windows program". The drop must replace that class's command and
// its directory "/opt/wine" but keep its name.
TEST_F(EditorTest, DropFillsTheClassProgramInClassMode)
{
    load(Classes() + Line(0, 0, "A", "a.sh", "", "", "A", " 1"));
    dataDisc("A", {{"F", 1}});
    found(10);
    open();
    action("mClass")->trigger();
    Drop(editor.get(), {"/usr/bin/wine64"});
    EXPECT_EQ(field(3), "/usr/bin/wine64");
    EXPECT_EQ(field(4), "/usr/bin");
    EXPECT_EQ(field(2), "Windows program");
}

// Builds its own drop event because Drop() turns every path into a file URL. With no disc and no
// record the Command field starts empty, and a web address must leave it so.
TEST_F(EditorTest, DropIgnoresWhatIsNotALocalFile)
{
    load(Classes());
    open();
    QMimeData data;
    data.setUrls({QUrl("https://example.org/x.sh")});
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor.get(), &drop);
    EXPECT_EQ(field(3), "");
}

// Each case sets fields 3, 4 and 7, presses one Find button with a scripted answer, then checks
// the dialog's title, its starting folder and all three fields, so a button that fills a
// neighbour's field is caught.
TEST_F(EditorTest, FindButtonsFillTheirFields)
{
    struct Case {
        const char* name;
        int button;
        // Also decides where the dialog starts: at the disc, "E:\", while the command is empty,
        // otherwise in the directory field's "/work".
        std::string text3;                    // before the click
        std::optional<std::string> answer;    // nullopt: cancelled
        std::string title;
        std::string initialDir;
        std::string text3After;
        std::string text4After;
        std::string text7After;
    };
    // Differs from "/work", so the case that cancels the directory search can tell the two apart:
    // the field then takes the file system's current directory instead of keeping its text.
    const std::string dialogDir = "/home/me";
    // Button 1 sets the command and the directory together, button 2 only the directory, and
    // button 7 only the alternate command. Cancelling 1 or 7 changes nothing.
    const std::vector<Case> cases = {
        {"program cancelled", 1, "", std::nullopt, "Select the Program to run to launch this CD", "E:\\", "", "/work",
         "alt"},
        {"program chosen", 1, "", "/opt/game/run.sh", "Select the Program to run to launch this CD", "E:\\",
         "/opt/game/run.sh", "/opt/game", "alt"},
        {"program with a command typed", 1, "old.sh", "/opt/b/b.sh", "Select the Program to run to launch this CD",
         "/work", "/opt/b/b.sh", "/opt/b", "alt"},
        {"directory cancelled", 2, "x", std::nullopt, "Select a file in the Working Directory for this CD", "/work",
         "x", dialogDir, "alt"},
        {"directory chosen", 2, "x", "/srv/data/file.txt", "Select a file in the Working Directory for this CD",
         "/work", "x", "/srv/data", "alt"},
        {"alternate cancelled", 7, "", std::nullopt, "Select the Alt Program to run to launch this CD", "E:\\", "",
         "/work", "alt"},
        {"alternate chosen", 7, "cmd", "/opt/alt/go.sh", "Select the Alt Program to run to launch this CD", "/work",
         "cmd", "/work", "/opt/alt/go.sh"},
    };
    load(Classes());
    dataDisc("X", {{"F", 1}});
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakes.fileSystem.current = dialogDir;
        // The editor and fakes last through the whole loop; without this the count of one opened
        // dialog would fail from the second case on.
        fakes.fileDialog.opened.clear();
        fakes.fileDialog.answers = {c.answer};
        text(3)->setText(QString::fromStdString(c.text3));
        text(4)->setText("/work");
        text(7)->setText("alt");
        click(c.button);
        ASSERT_EQ(fakes.fileDialog.opened.size(), 1U);
        EXPECT_EQ(fakes.fileDialog.opened[0].title, c.title);
        EXPECT_EQ(fakes.fileDialog.opened[0].initialDir, c.initialDir);
        EXPECT_EQ(field(3), c.text3After);
        EXPECT_EQ(field(4), c.text4After);
        EXPECT_EQ(field(7), c.text7After);
    }
}

TEST_F(EditorTest, FilesOnADriveAreStoredWithItsLetter)
{
    load(Classes());
    dataDisc("X", {{"F", 1}});
    open();
    // Makes /discs/game the root of drive E:, so a path below it has two spellings, and the editor
    // is expected to store the one with the letter.
    fakes.fileSystem.driveFolders = {{"/discs/game", 'E'}};
    fakes.fileDialog.fileSystem = &fakes.fileSystem;

    fakes.fileDialog.answers = {"/discs/game/Setup/Run Me.exe"};
    click(1);
    // The folder's part of the path gives way to "E:\" and the remaining slashes turn round:
    // /discs/game/Setup/Run Me.exe becomes E:\Setup\Run Me.exe.
    EXPECT_EQ(field(3), "E:\\Setup\\Run Me.exe");
    EXPECT_EQ(field(4), "E:\\Setup");

    fakes.fileDialog.answers = {"/discs/game/DATA.BIN"};
    click(2);
    // The root keeps its backslash, unlike "E:\Setup" above, because "E:" alone would not name the
    // root directory.
    EXPECT_EQ(field(4), "E:\\");

    fakes.fileDialog.answers = {"/discs/game/Alt/GO.SH"};
    click(7);
    EXPECT_EQ(field(7), "E:\\Alt\\GO.SH");

    Drop(editor.get(), {"/discs/game/HELLO.TXT"});
    EXPECT_EQ(field(3), "E:\\HELLO.TXT");
    EXPECT_EQ(field(4), "E:\\");

    // Off the drives, paths stay native.
    Drop(editor.get(), {"/discs/gamer/x.sh"});
    // "/discs/gamer" begins with the same letters as "/discs/game" but is another folder, so
    // matching has to stop at a whole path component.
    EXPECT_EQ(field(3), "/discs/gamer/x.sh");
    EXPECT_EQ(field(4), "/discs/gamer");
}

// Here the directory field is empty as well, so there is no folder to start from and the search
// falls back to the disc. Only the starting folder matters, so no answer is scripted.
TEST_F(EditorTest, WorkingDirectoryFindStartsAtTheDiscWhenEmpty)
{
    load(Classes());
    dataDisc("X", {{"F", 1}});
    open();
    click(2);
    ASSERT_EQ(fakes.fileDialog.opened.size(), 1U);
    EXPECT_EQ(fakes.fileDialog.opened[0].initialDir, "E:\\");
}

TEST_F(EditorTest, CaptionHintsNameWhatEachFieldIsFor)
{
    struct Case {
        const char* name;
        int cls;           // class of the shown entry
        bool classMode;
        const char* control;
        QString caption;
    };
    // An entry of class 2 is asked for options, since its class supplies the command, so the
    // Command hint changes from "(Required)" to "(Optional)". In class mode Text2 holds the
    // class's name instead of the disc's title.
    const std::vector<Case> cases = {
        {"update", 0, false, "Command3", "Save All Changes and Exit"},
        {"exit", 0, false, "Command4", "Exit Without Saving Any Changes"},
        {"title", 0, false, "Text2", "Enter Title/Description of CD (Optional)"},
        {"command", 0, false, "Text3", "Enter Command to Launch CD (Required)"},
        {"directory", 0, false, "Text4", "Enter Working Directory"},
        {"alternate", 0, false, "Text7", "Enter Alt Command to Launch CD (Optional)"},
        {"command, class 2", 2, false, "Text3", "Enter Command options for this CD (Optional)"},
        {"alternate, class 2", 2, false, "Text7", "Enter Alt Command options for this CD (Optional)"},
        {"class name", 0, true, "Text2", "Enter Name of Class"},
    };
    // The class belongs to the loaded entry, so every case loads its own database and opens a new
    // editor. The nine class records come first, which makes the entry record 10.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(Classes() + Line(0, c.cls, "Entry", "cmd", "", "", "A", " 1"));
        dataDisc("A", {{"F", 1}});
        found(10);
        open();
        if (c.classMode)
            action("mClass")->trigger();
        // Looked up as a plain QWidget because the table mixes buttons and line edits.
        pointerOver(child<QWidget>(c.control));
        EXPECT_EQ(editor->windowTitle(), c.caption);
    }
}

// The pointer is moved again after each pick, so this checks the hint for the class now selected,
// not whether a caption changes under a resting pointer.
TEST_F(EditorTest, HintFollowsTheClassPickedInTheList)
{
    load(Classes());
    dataDisc("A", {{"F", 1}});
    open();
    pickClass(2);
    pointerOver(text(3));
    EXPECT_EQ(editor->windowTitle(), "Enter Command options for this CD (Optional)");
    pickClass(0);
    pointerOver(text(3));
    EXPECT_EQ(editor->windowTitle(), "Enter Command to Launch CD (Required)");
}

// Needs openActive(), as focus only moves in an active window. Each arrival in Command makes one
// request for tip 5 and each departure one hide, whether by Tab or by mouse.
TEST_F(EditorTest, CommandTipComesWithTheFocusAndGoesWhenItLeaves)
{
    load(Classes());
    dataDisc("A", {{"F", 1}});
    openActive();
    ASSERT_EQ(QApplication::focusWidget(), text(2));
    EXPECT_TRUE(tips.requests.empty());

    QTest::keyClick(text(2), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), text(3));
    EXPECT_EQ(tips.requests, (std::vector<ScriptedTips::Request>{{5, TipMode::Hint}}));
    EXPECT_EQ(tips.caller, editor.get());
    EXPECT_TRUE(editor->tipPending());
    EXPECT_TRUE(editor->tipVisible());
    EXPECT_EQ(tips.hides, 0);

    QTest::keyClick(text(3), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), text(4));
    EXPECT_EQ(tips.hides, 1);
    EXPECT_FALSE(editor->tipPending());
    EXPECT_FALSE(editor->tipVisible());

    text(3)->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(tips.requests.size(), 2U);
    text(2)->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(tips.hides, 2);
    // Leaving the field only hides the tip; its window is kept for the next visit.
    EXPECT_EQ(tips.destroys, 0);
}

// Qt also sends the focused field a focus-out when its window stops being active. If the editor
// took that for leaving the field, a tip window that became active would hide itself at once.
TEST_F(EditorTest, CommandTipStaysWhileAnotherWindowIsActive)
{
    load(Classes());
    dataDisc("A", {{"F", 1}});
    openActive();
    text(3)->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(tips.requests.size(), 1U);

    // What the tips window does when it shows beside the editor.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));

    EXPECT_EQ(QApplication::focusWidget(), text(3));
    EXPECT_EQ(tips.hides, 0);
    // Coming back gives the field a focus-in too, which must not ask for the tip a second time.
    EXPECT_EQ(tips.requests.size(), 1U);
    EXPECT_TRUE(editor->tipVisible());
}

} // namespace

namespace {

// The locals are destroyed in reverse order, so the editor goes before the program, tips and state
// it was opened on.
TEST(EditorWithRealTips, CommandTipShowsBesideTheFieldAndHidesWhenTheFieldIsLeft)
{
    SharedState state;
    FakeServices fakes;
    state.StartDir = "/start";
    state.Argument = "E";
    fakes.fileSystem.roots["E:\\"] = {std::string("X"), std::vector<std::pair<std::string, std::int64_t>>{{"F", 1}}};
    // The editor asks for tip 5, so the command's text stands on the fifth line with four others
    // before it.
    fakes.dataFiles.files["RIVO.TIP"] = "1,\"one\",5\r\n1,\"two\",0\r\n1,\"three\",0\r\n1,\"four\",0\r\n"
                                        "1,\"Type the command.\",0\r\n";
    state.DiscTable = ParseDatabase(Classes());
    Tips tips(fakes.services, std::string());
    Program program(state, fakes.services, tips);
    int ended = 0;
    program.endProgram = [&ended] { ++ended; };

    std::unique_ptr<DiscEditor> editor(OpenEditor(program));
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    auto* text2 = editor->findChild<QLineEdit*>("Text2");
    auto* text3 = editor->findChild<QLineEdit*>("Text3");

    QTest::keyClick(text2, Qt::Key_Tab);
    QApplication::processEvents();
    // Asserted, not expected, because the lines below dereference the window.
    ASSERT_NE(tips.window(), nullptr);
    EXPECT_TRUE(tips.window()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), text3);
    EXPECT_TRUE(editor->tipVisible());
    // Kept above the editor by the window manager.
    EXPECT_EQ(tips.window()->windowHandle()->transientParent(), editor->windowHandle());

    QTest::keyClick(text3, Qt::Key_Tab);
    QApplication::processEvents();
    // The window still exists here and is merely hidden; it is gone only after Command4 has ended
    // the program.
    EXPECT_FALSE(tips.window()->isVisible());
    EXPECT_FALSE(editor->tipPending());

    QTest::mouseClick(editor->findChild<QPushButton*>("Command4"), Qt::LeftButton);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(tips.window(), nullptr);
}

} // namespace
