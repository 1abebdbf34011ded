// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the main window's layout, its key handler, the click on the edit label and the about display.
#include "MainWindowFixture.h"

#include "windows/AccessibleRoles.h"

#include <QAccessible>

#include "data/ShippedData.h"
#include "windows/main/TitleWindowLayout.h"

#include <QFontInfo>

using namespace rivo;

namespace {

// Takes the colour from the palette role that QLabel draws plain text with, so the tests can
// compare colours exactly instead of picking pixels out of anti-aliased text.
QColor TextColour(const QLabel* label)
{
    return label->palette().color(QPalette::WindowText);
}

} // namespace

// Works on the fixture's window without showing it, so the geometry compared is the one the layout
// set, before any window manager could move the window.
TEST_F(MainWindowTest, LayoutBuildsTheWindowAndItsControls)
{
    EXPECT_EQ(window.objectName(), "RIVO");
    EXPECT_EQ(window.windowTitle(), "Rivo");
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window.geometry(), QRect(63, 199, 355, 228));
    EXPECT_FALSE(window.windowIcon().isNull());

    struct Expected {
        const char* name;
        QRect pixels;
        QString text;
        QColor colour;
        int pixelSize;
        QString family;
    };
    // The rows run from the frontmost label to the rearmost, and the loop below relies on that
    // order when it compares stacking positions; a new label has to be inserted at its place in
    // the stack.
    const Expected controls[] = {
        {"Label5", {280, 8, 65, 33}, "Click To Edit Disk", QColor(0, 0, 0), 13, "Liberation Sans"},
        {"Label4", {152, 24, 113, 17}, "Version 1.0", QColor(0, 0, 255), 16, "Liberation Sans"},
        {"Label3", {16, 160, 329, 25}, QString::fromUtf8("Copyright \u00a9 2026 The Rivo developers"), QColor(0, 128, 0), 16,
         "Liberation Sans"},
        {"Label2", {16, 8, 145, 41}, "Rivo", QColor(0, 0, 192), 40, "Liberation Serif"},
        {"Label1", {24, 48, 313, 41}, "", QColor(255, 255, 255), 16, "Liberation Sans"},
    };
    // Qt paints child widgets in the order of this list, so a higher index means nearer the front.
    const QObjectList& order = window.children();
    // Starts one past the last index, so the first label passes whatever its position; after that
    // each label must have a lower index than the one before it.
    int previous = static_cast<int>(order.size());
    for (const Expected& c : controls) {
        auto* label = window.findChild<QLabel*>(c.name);
        ASSERT_NE(label, nullptr) << c.name;
        EXPECT_EQ(label->geometry(), c.pixels) << c.name;
        EXPECT_EQ(label->text(), c.text) << c.name;
        EXPECT_EQ(TextColour(label), c.colour) << c.name;
        EXPECT_EQ(label->font().pixelSize(), c.pixelSize) << c.name;
        EXPECT_TRUE(label->font().bold()) << c.name;
        EXPECT_EQ(label->font().family(), c.family) << c.name;
        EXPECT_FALSE(label->autoFillBackground()) << c.name << " must let the picture show through";
        EXPECT_TRUE(label->alignment() & Qt::AlignLeft) << c.name;
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << c.name << " shows titles as typed, markup included";
        // Earlier controls lie in front: they come later among the children.
        const int at = static_cast<int>(order.indexOf(label));
        EXPECT_LT(at, previous) << c.name;
        previous = at;
    }
    auto* control = window.findChild<QWidget*>("MMControl1");
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->geometry(), QRect(112, 192, 236, 33));
    // Label5 was just shown to be in front of the other four labels, so being above Label5 puts
    // this control above them all.
    EXPECT_GT(order.indexOf(control), order.indexOf(MainLabel(window, "Label5")));
}

// The picture is 356 x 232 and the window 355 x 228, so one column and four rows are cut off.
// Scaling the picture to fit would move its pixels, and the comparison at the far corner (354,
// 227) would be likely to show it.
TEST_F(MainWindowTest, PictureIsDrawnAtItsNaturalSize)
{
    const QImage picture(QString::fromStdString(ShippedFilePath("rivo.bmp")));
    ASSERT_EQ(picture.size(), QSize(356, 232));
    EXPECT_EQ(picture.colorCount(), 16);
    // The picture is indexed with 16 colours while a grab is not; pixel() resolves both to plain
    // colour values, so they can be compared directly.
    const QImage shown = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(355, 228));
    // Corners that no label covers show the picture's own pixels.
    for (const QPoint at : {QPoint(0, 0), QPoint(354, 227), QPoint(2, 120), QPoint(350, 100)})
        EXPECT_EQ(shown.pixel(at), picture.pixel(at)) << at.x() << ',' << at.y();
}

TEST_F(MainWindowTest, ModifierKeysHeldAloneSetTheirFlags)
{
    struct Case {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool shift, ctrl, alt;
        QString label5;
        int pixelSize;
        QColor colour;
    };
    // Shift turns the label into a large OK, Alt into a large ALT, and Ctrl only whitens the text
    // and leaves wording and size alone. The second row shows that the Shift key counts even when
    // its event carries no modifier bit.
    const Case cases[] = {
        {"Shift", Qt::Key_Shift, Qt::ShiftModifier, true, false, false, "OK", 24, QColor(0, 0, 0)},
        {"Shift without its own modifier bit", Qt::Key_Shift, Qt::NoModifier, true, false, false, "OK", 24, QColor(0, 0, 0)},
        {"letter with Shift", Qt::Key_A, Qt::ShiftModifier, true, false, false, "OK", 24, QColor(0, 0, 0)},
        {"Ctrl", Qt::Key_Control, Qt::ControlModifier, false, true, false, "Click To Edit Disk", 13, QColor(255, 255, 255)},
        {"Alt", Qt::Key_Alt, Qt::AltModifier, false, false, true, "ALT", 24, QColor(0, 0, 0)},
        {"a plain letter", Qt::Key_A, Qt::NoModifier, false, false, false, "Click To Edit Disk", 13, QColor(0, 0, 0)},
    };
    // Each case gets its own state, program and window because a flag once set stays set and would
    // change what the next key does.
    for (const Case& c : cases) {
        SharedState fresh;
        FakeServices services;
        ScriptedTips noTips;
        Program other{fresh, services.services, noTips};
        TitleWindow shown(other);
        shown.show();
        // QTest presses each modifier key first, as a user does.
        QTest::keyClick(&shown, c.key, c.modifiers);
        EXPECT_EQ(fresh.ShiftDown, c.shift) << c.what;
        EXPECT_EQ(fresh.CtrlDown, c.ctrl) << c.what;
        EXPECT_EQ(fresh.AltDown, c.alt) << c.what;
        EXPECT_EQ(MainLabel(shown, "Label5")->text(), c.label5) << c.what;
        EXPECT_EQ(MainLabel(shown, "Label5")->font().pixelSize(), c.pixelSize) << c.what;
        EXPECT_EQ(TextColour(MainLabel(shown, "Label5")), c.colour) << c.what;
    }
}

// Two modifiers in one event are ambiguous, so neither counts. The key itself is included: Ctrl
// pressed with only the Shift bit set is already a pair.
TEST_F(MainWindowTest, ModifiersTogetherInOneKeyEventDoNothing)
{
    window.show();
    const std::pair<Qt::Key, Qt::KeyboardModifiers> chords[] = {
        {Qt::Key_Shift, Qt::ShiftModifier | Qt::ControlModifier},
        {Qt::Key_Control, Qt::ShiftModifier},
        {Qt::Key_X, Qt::ControlModifier | Qt::AltModifier},
        {Qt::Key_Alt, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier},
    };
    for (const auto& [key, modifiers] : chords) {
        // The events are built by hand because QTest::keyClick would first press each modifier
        // alone, and that single press would set a flag before the chord arrived.
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(&window, &press);
    }
    EXPECT_FALSE(state.ShiftDown || state.CtrlDown || state.AltDown);
    EXPECT_EQ(MainLabel(window, "Label5")->text(), "Click To Edit Disk");
    EXPECT_EQ(label5Colour(), QColor(0, 0, 0));
}

TEST_F(MainWindowTest, AFlagAlreadySetIgnoresTheKey)
{
    window.show();
    // The argument is a modifier mask, in which 4 stands for Alt and 1 for Shift, as the labels
    // and flags checked below show.
    window.keyDown(4);
    EXPECT_EQ(MainLabel(window, "Label5")->text(), "ALT");
    window.keyDown(1);
    EXPECT_EQ(MainLabel(window, "Label5")->text(), "OK");
    // Alt repeating while held does not take the label back.
    window.keyDown(4);
    EXPECT_EQ(MainLabel(window, "Label5")->text(), "OK");
    EXPECT_TRUE(state.ShiftDown && state.AltDown);
}

// Covers the second way a modifier gets in: no key event is sent, and letEventsThrough() itself
// asks the modifier service what is held. The rule for chords is the same, so Shift and Ctrl held
// together set neither flag.
TEST_F(MainWindowTest, HeldModifierIsReadWhenEventsAreLetThrough)
{
    window.show();
    fakes.modifiers.held = ModifierState::Alt;
    EXPECT_TRUE(window.letEventsThrough());
    EXPECT_TRUE(state.AltDown);
    EXPECT_EQ(MainLabel(window, "Label5")->text(), "ALT");

    fakes.modifiers.held = ModifierState::Shift | ModifierState::Ctrl;
    EXPECT_TRUE(window.letEventsThrough());
    EXPECT_FALSE(state.ShiftDown);
    EXPECT_FALSE(state.CtrlDown);
}

// The same click has two meanings depending on ShiftDown. Without it the click sets CtrlDown and
// whitens the label; with it the click ends the program, even though CtrlDown is already set from
// the first click.
TEST_F(MainWindowTest, ClickOnTheLabelCountsAsCtrlOrEndsAfterShift)
{
    window.show();
    clickLabel5();
    EXPECT_TRUE(state.CtrlDown);
    EXPECT_EQ(label5Colour(), QColor(255, 255, 255));
    EXPECT_EQ(ended, 0);

    QTest::keyClick(&window, Qt::Key_Shift, Qt::ShiftModifier);
    clickLabel5();
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(window.letEventsThrough()) << "the start-up must stop once the click has ended the program";
}

TEST_F(MainWindowTest, ReturnEscOrSpaceEndTheTitleKeptByShiftAsAClickDoes)
{
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Space}) {
        SharedState fresh;
        // Clearing the shared state in place lets the one window serve all three keys; without it
        // ShiftDown from the previous pass would make the first key press end the program.
        state = fresh;
        ended = 0;
        window.show();
        // Before Shift these keys mean nothing.
        QTest::keyClick(&window, key);
        EXPECT_EQ(ended, 0) << key;
        EXPECT_FALSE(state.CtrlDown) << key;
        QTest::keyClick(&window, Qt::Key_Shift, Qt::ShiftModifier);
        QTest::keyClick(&window, key);
        EXPECT_EQ(ended, 1) << key;
    }
}

TEST_F(MainWindowTest, TabReachesTheEditLabelWhoseReturnIsAClick)
{
    window.show();
    window.activateWindow();
    // There is no application focus widget until the window is active, and the Tab below is sent
    // to that widget.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QLabel* label = MainLabel(window, "Label5");
    EXPECT_FALSE(label->hasFocus()) << "the window keeps the keys held at start";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(label->hasFocus());
    // Return sent to the focused label acts as a click even before Shift, whereas the same key
    // sent to the window at that stage does nothing.
    QTest::keyClick(label, Qt::Key_Return);
    EXPECT_TRUE(state.CtrlDown);
    EXPECT_EQ(ended, 0);
}

TEST_F(MainWindowTest, TitlesFromAnOlderFileShowAsWindows1252)
{
    // The byte E9 followed by a space is not valid UTF-8, so the text is read as Windows-1252,
    // where 80 is the euro sign. The second title is valid UTF-8 and must not come out as two
    // characters for its C3 A9.
    window.showTitle("Caf\xE9 \x80");
    EXPECT_EQ(MainLabel(window, "Label1")->text(), QStringLiteral("Caf\u00E9 \u20AC"));
    window.showTitle("Caf\xC3\xA9");
    EXPECT_EQ(MainLabel(window, "Label1")->text(), QStringLiteral("Caf\u00E9"));
}

TEST_F(MainWindowTest, AboutDisplayShowsFreeMemoryAndLeadsBackToTheEditor)
{
    window.showTitle("Game Disc");
    program.editorWindow = &editorWindow;
    // The sum is 5,000,001,023 bytes, which divided by 1,048,576 gives 4768.37 and shows as 4768.
    // It also exceeds 32 bits, so a narrower type on the way would give another number.
    fakes.freeMemory.bytes = 5'000'000'000LL + 1023;

    state.AboutMode = true;
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(MainLabel(window, "Label1")->text(), "Memory: 4768 MB free");
    EXPECT_EQ(MainLabel(window, "Label5")->text(), "OK");
    EXPECT_EQ(label5PixelSize(), 24);

    // Activation may come more than once while the display is up.
    window.activated();
    QApplication::setActiveWindow(&editorWindow);
    window.activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(MainLabel(window, "Label1")->text(), "Memory: 4768 MB free");

    clickLabel5();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(editorWindow.isVisible());
    EXPECT_FALSE(state.AboutMode);
    EXPECT_EQ(MainLabel(window, "Label1")->text(), "Game Disc");
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(state.CtrlDown);

    // The next about display keeps the white label of the first click.
    fakes.freeMemory.bytes = 1023;
    // With 1023 bytes the division rounds down to 0 MB. This second round also shows that the
    // title is kept and restored anew each time.
    state.AboutMode = true;
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(MainLabel(window, "Label1")->text(), "Memory: 0 MB free");
    EXPECT_EQ(label5Colour(), QColor(255, 255, 255));
    clickLabel5();
    EXPECT_EQ(MainLabel(window, "Label1")->text(), "Game Disc");
}

TEST_F(MainWindowTest, ShiftInTheAboutDisplayReturnsToTheEditorThenEnds)
{
    window.showTitle("Game Disc");
    program.editorWindow = &editorWindow;
    state.AboutMode = true;
    window.show();
    QApplication::processEvents();
    QTest::keyClick(&window, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_TRUE(state.ShiftDown);

    bool editorShownAtTheEnd = false;
    // The order matters here, so the state is recorded at the moment the program ends: the editor
    // must already be visible and AboutMode cleared. Checking after the click could not tell which
    // came first.
    program.endProgram = [&] {
        ++ended;
        editorShownAtTheEnd = editorWindow.isVisible() && !state.AboutMode;
    };
    clickLabel5();
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(editorShownAtTheEnd);
    EXPECT_EQ(MainLabel(window, "Label1")->text(), "Game Disc");
}

TEST_F(MainWindowTest, TheEditLabelIsReadAsAButtonThatSaysWhatAPressDoes)
{
    // Must come before the first query, because Qt caches the interface it creates for an object
    // and would go on returning one made without these roles.
    InstallAccessibleRoles();
    QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(&window);
    EXPECT_EQ(frame->role(), QAccessible::Window);
    EXPECT_EQ(frame->text(QAccessible::Name), "Rivo");
    QAccessibleInterface* label = QAccessible::queryAccessibleInterface(MainLabel(window, "Label5"));
    ASSERT_EQ(label->role(), QAccessible::Button);
    EXPECT_EQ(label->text(QAccessible::Name), "Click To Edit Disk");
    ASSERT_NE(label->actionInterface(), nullptr);
    EXPECT_TRUE(label->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));

    // The about display's "OK" leads back to the editor, and says so.
    program.editorWindow = &editorWindow;
    state.AboutMode = true;
    window.show();
    QApplication::processEvents();
    // The interface pointer is the one fetched before the about display opened, so the name has to
    // be worked out on each request and not stored when the interface is made.
    EXPECT_EQ(label->text(QAccessible::Name), "OK, back to the editor");
    label->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QApplication::processEvents();
    EXPECT_FALSE(state.AboutMode);
    EXPECT_TRUE(editorWindow.isVisible());
    EXPECT_EQ(label->text(QAccessible::Name), "Click To Edit Disk");
}
