// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The editor used from the keyboard alone: Return, Esc and closing with and
// without changes, the Alt+letter keys, and Ctrl+Tab into tip 5.
#include "EditorFixture.h"

#include "windows/editor/DiscEditorLayout.h"

#include <QCloseEvent>
#include <QShortcut>

#include <functional>
#include <set>

using namespace rivo;

namespace {

// Works the editor with key presses and checks where they lead: the focused control, the dialogs
// asked for, the end of the program and the bytes of RIVO.DAT. Cases about saving use loadFile(),
// which puts a real file on disk to compare; the others keep the database in the fakes. All open
// with openActive(), because focus and Alt keys need an active window. Appended to Classes(),
// these two entries become records 10 and 11, and a disc labelled ONE with 10 bytes belongs to the
// first.
const std::string Entries = Line(5, 0, "One", "one.sh", "", "/one", "ONE", " 10") + Line(6, 0, "Two", "two.sh", "", "/two", "TWO", " 20");

} // namespace

TEST_F(EditorTest, ReturnPressesTheFocusedButtonAndUpdateAndExitFromAField)
{
    struct Case {
        const char* focus;
        int saves;      // Update and Exit pressed
        int leaves;     // the program ended
        int dialogs;    // a Find button's file dialog opened
    };
    // A field or the class list passes Return on to Update and Exit, while a focused button
    // presses itself: Command4 leaves without saving, and the Find buttons open their dialog and
    // stay.
    const std::vector<Case> cases = {
        {"Text2", 1, 1, 0}, {"Text3", 1, 1, 0}, {"Combo1", 1, 1, 0},   {"Command3", 1, 1, 0},
        {"Command4", 0, 1, 0}, {"Command1", 0, 0, 1}, {"Command7", 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focus);
        // Written afresh for every case, since a case that saves changes the file, and a "Typed"
        // left in it would make the next one look saved.
        loadFile(Classes() + Entries);
        dataDisc("NEW", {{"F", 1}});
        ended = 0;
        fakes.fileDialog.opened.clear();
        openActive();
        text(2)->setText("Typed");
        QWidget* target = child<QWidget>(c.focus);
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Return);
        EXPECT_EQ(ended, c.leaves);
        EXPECT_EQ(fakes.fileDialog.opened.size(), static_cast<std::size_t>(c.dialogs));
        const bool saved = datFile().find("Typed") != std::string::npos;
        EXPECT_EQ(saved, c.saves == 1);
        EXPECT_TRUE(fakes.dialogs.messages.empty()) << "Return never asks";
    }
}

// Runs every way of leaving with every change and both answers, 2 x 7 x 2 = 28 times, each on a
// fresh file and a new editor.
TEST_F(EditorTest, EscAndClosingLeaveAtOnceUnlessTheEntryWasChanged)
{
    struct Change {
        const char* name;
        std::function<void()> make;   // nullptr: nothing changed
    };
    const std::vector<Change> changes = {
        {"nothing", nullptr},
        {"stepped there and back, nothing typed", [this] { click(6); click(5); }},
        {"a typed title", [this] { QTest::keyClicks(text(2), "x"); }},
        {"a Find button's program", [this] {
             fakes.fileDialog.answers = {"/apps/run.sh"};
             click(1);
         }},
        {"another class", [this] { pickClass(1); }},
        {"a record stepped away from", [this] {
             // The change is made in record 10 and the step goes to record 11, so the editor must
             // remember it after the changed record is no longer shown.
             text(2)->setText("Changed one");
             click(6);
         }},
        {"the default drive", [this] {
             // Differs from the "D:\" that Classes() gives the audio class, so it counts as a
             // change.
             fakes.dialogs.inputAnswers = {"G"};
             action("mSetup")->trigger();
         }},
    };
    struct Way {
        const char* name;
        std::function<void()> leave;
    };
    const std::vector<Way> ways = {
        {"Esc", [this] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
        {"closing the window", [this] { editor->close(); }},
    };
    for (const Way& way : ways) {
        for (const Change& change : changes) {
            for (int answer : {Dialogs::No, Dialogs::Yes}) {
                SCOPED_TRACE(std::string(way.name) + ", " + change.name + (answer == Dialogs::Yes ? ", Yes" : ", No"));
                const std::string before = Classes() + Entries;
                loadFile(before);
                dataDisc("ONE", {{"F", 10}});
                found(10);
                ended = 0;
                fakes.dialogs.messages.clear();
                fakes.dialogs.messageAnswers = {answer};
                openActive();
                if (change.make)
                    change.make();
                // Some changes leave the focus on a button or the class list; from a text field,
                // Esc is tried the same way each time.
                text(2)->setFocus();
                way.leave();
                // The expectation hangs on the case's name: "nothing typed" marks the one that
                // acts without changing anything, so renaming it would alter the test.
                const bool asked = change.make != nullptr && std::string(change.name).find("nothing typed") == std::string::npos;
                ASSERT_EQ(fakes.dialogs.messages.size(), asked ? 1U : 0U);
                if (asked) {
                    EXPECT_EQ(fakes.dialogs.messages[0].title, "Exit w/o Update");
                    EXPECT_EQ(fakes.dialogs.messages[0].prompt,
                              "The changes have not been saved. Leave without saving them?");
                }
                // Only a question answered with No keeps the editor open.
                const bool leaves = !asked || answer == Dialogs::Yes;
                EXPECT_EQ(ended, leaves ? 1 : 0);
                if (!leaves) {
                    EXPECT_TRUE(editor->isVisible()) << "the editor stays";
                }
                EXPECT_EQ(datFile(), before) << "nothing is written either way";
            }
        }
    }
}

TEST_F(EditorTest, ButtonsAndFieldLabelsHaveAltKeysThatLeaveTheirCaptionsAndTheMenusAlone)
{
    load(Classes() + Entries);
    dataDisc("ONE", {{"F", 10}});
    found(10);
    openActive();
    struct Key {
        const char* control;
        Qt::Key key;
        const char* target;   // the control that gets the focus; "" for a button pressed
    };
    const std::vector<Key> keys = {
        {"Label2", Qt::Key_L, "Combo1"}, {"Label3", Qt::Key_D, "Text2"}, {"Label4", Qt::Key_M, "Text3"},
        {"Label5", Qt::Key_R, "Text4"},  {"Label7", Qt::Key_A, "Text7"}, {"Command1", Qt::Key_F, ""},
        {"Command2", Qt::Key_I, ""},     {"Command7", Qt::Key_N, ""},    {"Command3", Qt::Key_U, ""},
        {"Command4", Qt::Key_X, ""},
    };
    std::set<int> used;
    for (const Key& k : keys) {
        SCOPED_TRACE(k.control);
        // Labels and buttons share no closer class with a caption, so the text is read through the
        // Qt property both have.
        QObject* control = child<QObject>(k.control);
        const QString caption = control->property("text").toString();
        // The caption reads as the layout has it; only the key's letter is marked.
        const auto row = std::ranges::find_if(DiscEditorControls(), [&](const ControlRow& r) { return std::string_view(r.name) == k.control; });
        ASSERT_NE(row, DiscEditorControls().end());
        // Shown() drops the '&' that marks the key, so the rest must equal the layout's caption
        // letter for letter.
        EXPECT_EQ(Shown(caption).toStdString(), row->caption);
        EXPECT_EQ(QKeySequence::mnemonic(caption), QKeySequence(Qt::ALT | k.key));
        EXPECT_TRUE(used.insert(k.key).second) << "a key used twice";
    }
    // The menus keep theirs.
    EXPECT_FALSE(used.contains(Qt::Key_E));
    EXPECT_FALSE(used.contains(Qt::Key_H));

    // A label's key moves to its field; Command's brings up tip 5.
    for (const Key& k : keys) {
        // Pressing the buttons' keys here would open dialogs or end the program in the middle of
        // the loop.
        if (*k.target == '\0')
            continue;
        SCOPED_TRACE(k.control);
        QTest::keyClick(editor.get(), k.key, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), child<QWidget>(k.target));
    }
    // The loop visits five fields, but only Text3 asks for a tip, hence a single request.
    EXPECT_EQ(tips.requests, (std::vector<ScriptedTips::Request>{{5, TipMode::Hint}}));

    // A button's key presses it.
    fakes.fileDialog.answers = {"/apps/alt.sh"};
    QTest::keyClick(editor.get(), Qt::Key_N, Qt::AltModifier);
    // Qt animates a button pressed by its Alt key and sends the click a moment later, so the
    // result has to be waited for.
    EXPECT_TRUE(QTest::qWaitFor([this] { return field(7) == "/apps/alt.sh"; }));
    QTest::keyClick(editor.get(), Qt::Key_X, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([this] { return ended == 1; }));
}

// Tried first from the title field, where no tip is up and nothing may be entered, then from
// Command, where the tip is entered once.
TEST_F(EditorTest, CtrlTabInCommandEntersTip5AndNowhereElse)
{
    load(Classes());
    dataDisc("NEW", {{"F", 1}});
    openActive();
    QTest::keyClick(text(2), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tips.hintEntries, 0);
    text(3)->setFocus();
    ASSERT_TRUE(editor->tipVisible());
    QTest::keyClick(text(3), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tips.hintEntries, 1);
    EXPECT_EQ(QApplication::focusWidget(), text(3)) << "Ctrl+Tab is no Tab";
}
