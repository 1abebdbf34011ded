// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks ShowTip with the real ORTTIP window: layout, every mode's buttons and answers, turned-off tips, authoring, and RIVO.TIP read at creation and written at destruction.
#include "windows/tips/TipsWindowLayout.h"
#include "windows/tips/TipsWindow.h"
#include "windows/AccessibleRoles.h"
#include "windows/tips/HintPlacement.h"
#include "windows/editor/DiscEditorLayout.h"
#include "windows/LayoutUnits.h"
#include "windows/ScreenPlacement.h"
#include "windows/tips/Tips.h"

#include "core/SharedState.h"
#include "data/ShippedData.h"
#include "fakes/FakeServices.h"
#include "platform/linux/LinuxDataFiles.h"
#include "support/TempDir.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>

using namespace rivo;

namespace {

// Six tips: 1 cannot be turned off and holds the count, 2 and 4 are plain
// questions, 3 cannot be turned off, 5 has a help key, 6 is turned off.
const std::string SixTips = "2,\"Tip one\",6\r\n"
                            "1,\"Tip two\",0\r\n"
                            "2,\"Tip three\",0\r\n"
                            "1,\"Tip four\",0\r\n"
                            "1,\"Tip five, with help\",41\r\n"
                            "0,\"Tip six\",70\r\n";

// Builds one record of the tips file: Tip(2, "Tip 1", "29") gives 2,"Tip 1",29 and a CRLF. In the
// first record the last field is the number of tips, in later ones the help key. The text goes in
// as it is, without any escaping of quotes.
std::string Tip(int enabled, const std::string& text, const std::string& key)
{
    return std::to_string(enabled) + ",\"" + text + "\"," + key + "\r\n";
}

// Fails only the read. Writes still go to the in-memory base class, which records them, so a test
// can prove that nothing was written after a refused read.
class UnreadableDataFiles : public InMemoryDataFiles {
public:
    ReadResult read(const std::string&) override { return ReadResult::failed("Permission denied"); }
};

// ShowTip blocks for a question, so the tests cannot act after calling it. They queue an action
// with whenShown() first, and the action runs inside ShowTip's own event loop once the window is
// visible. The fakes are declared before the tips and so outlive them.
class TipsWindowTest : public ::testing::Test {
protected:
    FakeServices fakes;
    SharedState state;
    std::unique_ptr<Tips> tips;
    // Owns the polling timers and is the context of their callbacks, so deleting it cancels
    // whatever has not yet fired.
    std::unique_ptr<QObject> guard = std::make_unique<QObject>();

    // Without a file nothing is removed, and whatever an earlier run wrote to the fake stays there
    // to be read.
    void start(const std::optional<std::string>& file, const std::string& shipped = SixTips)
    {
        if (file)
            fakes.dataFiles.files["RIVO.TIP"] = *file;
        // The new Tips is built before the assignment releases the old one. A test that wants its
        // changes read back must therefore call destroyWindow() first, so that the file is written
        // before the next run begins.
        tips = std::make_unique<Tips>(fakes.services, shipped);
    }

    void TearDown() override
    {
        // Timers go first, since their callbacks reach through the tips to the window. The tips
        // then go while the fake services they may still write to exist.
        guard.reset();
        tips.reset();
    }

    // ShowTip, then whatever waited for the window is called off.
    int showTip(int tip, TipMode mode)
    {
        const int answer = tips->ShowTip(tip, mode);
        // Replacing the guard drops the poll and the ten-second watchdog of this showing. Left
        // alive, they would fire during a later showing and act on, or hide, a window that is not
        // theirs; callbacks holding references to a test's local variables would also outlast
        // them.
        guard = std::make_unique<QObject>();
        return answer;
    }

    // Null before the first request and after destroyWindow(). The cast relies on Tips creating
    // its window as a TipsWindow.
    TipsWindow* window() const { return static_cast<TipsWindow*>(tips->window()); }

    // Runs `action` once the window is up (from inside ShowTip's wait). If the
    // window is still up long after, the test fails and the wait is ended.
    void whenShown(std::function<void(TipsWindow&)> action)
    {
        // Has to be called before ShowTip, because for a question that call returns only after the
        // answer. Polling every 5 ms avoids depending on a signal from a window that may not have
        // been created yet.
        auto* poll = new QTimer(guard.get());
        poll->setInterval(5);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        QObject::connect(poll, &QTimer::timeout, guard.get(), [this, poll, action, deadline] {
            TipsWindow* w = window();
            if (w && w->isVisible()) {
                // Stopped before the action runs, because the action may process events and would
                // otherwise be entered a second time.
                poll->stop();
                action(*w);
                // Counted from the end of the action. Hiding the window ends ShowTip's wait, so a
                // question that was never answered becomes a test failure instead of a hang.
                QTimer::singleShot(10000, guard.get(), [this] {
                    if (window() && window()->isVisible()) {
                        ADD_FAILURE() << "the tips window was left up";
                        window()->hide();
                    }
                });
            } else if (std::chrono::steady_clock::now() > deadline) {
                poll->stop();
            }
        });
        poll->start();
    }

    // ShowTip with the window answered by clicking one button, after `look`.
    int answerWith(int tip, TipMode mode, int buttonNumber, std::function<void(TipsWindow&)> look = {})
    {
        // The look comes before the click because the click ends the showing and hides the buttons
        // again, after which there is nothing left to inspect.
        whenShown([look, buttonNumber](TipsWindow& w) {
            if (look)
                look(w);
            QTest::mouseClick(w.button(buttonNumber), Qt::LeftButton);
        });
        return showTip(tip, mode);
    }

    // A ShowTip that must return without showing anything.
    int askUnseen(int tip, TipMode mode)
    {
        bool shown = false;
        // Hiding the window keeps a wrongly shown question from blocking the test. When nothing is
        // shown, showTip() cancels the poll as soon as the answer is back, so the ten-second limit
        // is not waited out.
        whenShown([&shown](TipsWindow& w) {
            shown = true;
            w.hide();
        });
        const int answer = showTip(tip, mode);
        EXPECT_FALSE(shown) << "tip " << tip;
        return answer;
    }

    // Uses isVisible(), which is also false for a child of a hidden window, so the result means
    // something only while the tips window is up. Checks made after it has closed use isHidden()
    // instead.
    static std::set<int> visibleButtons(const TipsWindow& w)
    {
        std::set<int> visible;
        for (int n = 1; n <= 4; ++n)
            if (w.button(n)->isVisible())
                visible.insert(n);
        return visible;
    }

    // A check box answers clicks only on its indicator and label, not on its whole rectangle, so
    // the click goes near the left edge at mid height, where the indicator is drawn.
    static void clickCheck(QCheckBox* check)
    {
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(8, check->height() / 2));
    }

    // toPlainText() is not a faithful copy of the stored text: line breaks come back as a newline
    // and no-break spaces as ordinary spaces.
    static std::string text(const TipsWindow& w) { return w.tipText()->toPlainText().toStdString(); }
    static std::string caption(const TipsWindow& w, int n) { return w.button(n)->text().toStdString(); }
};

} // namespace

TEST(TipsWindowLayout, ControlsStandWhereTheTableSays)
{
    TipsWindow w;
    EXPECT_EQ(w.objectName(), "ORTTIP");
    EXPECT_EQ(w.windowTitle(), "ORT Tips");
    EXPECT_EQ(w.geometry(), QRect(8, 300, 561, 152));
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);

    const std::map<std::string, QRect> expected = {
        {"Check3D1", {384, 120, 169, 25}},   {"Command3D4", {296, 120, 81, 25}}, {"Command3D3", {200, 120, 81, 25}},
        {"Command3D2", {104, 120, 81, 25}},  {"Text1", {8, 8, 545, 105}},       {"Command3D1", {8, 120, 81, 25}},
        {"Panel3D1", {0, 0, 561, 153}},
    };
    for (const auto& [name, rect] : expected) {
        auto* child = w.findChild<QWidget*>(QString::fromStdString(name));
        ASSERT_NE(child, nullptr) << name;
        EXPECT_EQ(child->geometry(), rect) << name;
    }
    EXPECT_EQ(w.button(1)->text(), "Retry");
    EXPECT_EQ(w.button(2)->text(), "OK");
    EXPECT_EQ(w.button(3)->text(), "Cancel");
    EXPECT_EQ(w.button(4)->text(), "More Info");
    EXPECT_EQ(w.turnOffBox()->text(), "Don't show this info again");
    // The window is never shown here, so isVisible() would be false for every child; isHidden()
    // tells whether the control itself was hidden.
    for (int n = 1; n <= 4; ++n)
        EXPECT_TRUE(w.button(n)->isHidden()) << n;
    EXPECT_FALSE(w.turnOffBox()->isHidden());
    EXPECT_FALSE(w.turnOffBox()->isChecked());

    const QFont font = w.tipText()->font();
    EXPECT_EQ(font.family(), "Liberation Sans");
    EXPECT_TRUE(font.bold());
    EXPECT_EQ(font.pixelSize(), 13);
    EXPECT_EQ(w.tipText()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(w.tipText()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_FALSE(w.tipText()->isReadOnly());

    // The panel lies behind everything else.
    EXPECT_EQ(w.children().first(), w.panel());

    // Tab order by tab index: Retry, the text, OK, Cancel, More Info, the box.
    std::vector<QString> chain;
    // The focus chain is a ring that also passes through the window itself and the inner parts of
    // the text box. Only direct children that accept focus are kept, and the limit of 40 steps
    // ends the walk if one of the six controls is missing.
    QWidget* widget = w.button(1);
    for (int i = 0; i < 40 && chain.size() < 6; ++i, widget = widget->nextInFocusChain())
        if (widget->parentWidget() == &w && widget->focusPolicy() != Qt::NoFocus)
            chain.push_back(widget->objectName());
    EXPECT_EQ(chain, (std::vector<QString>{"Command3D1", "Text1", "Command3D2", "Command3D3", "Command3D4", "Check3D1"}));
}

TEST(TipsWindowLayout, TableMatchesTheWindowDescription)
{
    const auto controls = TipsWindowControls();
    // The table has one entry more than the seven widgets checked above, CMDialog1. It runs from
    // front to back, which is why Panel3D1 is last here and first among the window's children.
    ASSERT_EQ(controls.size(), 8u);
    EXPECT_STREQ(controls.front().name, "CMDialog1");
    EXPECT_STREQ(controls.back().name, "Panel3D1");
    // These sizes are in twips, 15 to the pixel: 8415 / 15 = 561 and 2280 / 15 = 152, the pixel
    // size checked in the previous test.
    EXPECT_EQ(TipsWindowLayout().width, 8415);
    EXPECT_EQ(TipsWindowLayout().height, 2280);
}

TEST_F(TipsWindowTest, EachModeShowsItsButtonsAndAnswers)
{
    start(SixTips);
    struct Case {
        int tip;
        TipMode mode;
        std::set<int> buttons;
        int click;
        int answer;
    };
    // The mode picks the buttons: 1 is Retry, 2 OK, 3 Cancel. More Info, number 4, is added by the
    // tip and not the mode, so it appears only for tip 5, which has help key 41.
    const Case cases[] = {
        {2, TipMode::OkOnly, {2}, 2, TipPrompt::Ok},
        {2, TipMode::OkCancel, {2, 3}, 2, TipPrompt::Ok},
        {2, TipMode::OkCancel, {2, 3}, 3, TipPrompt::Cancel},
        {4, TipMode::RetryCancel, {1, 3}, 1, TipPrompt::Retry},
        {4, TipMode::RetryCancel, {1, 3}, 3, TipPrompt::Cancel},
        {5, TipMode::OkCancel, {2, 3, 4}, 3, TipPrompt::Cancel},
        {5, TipMode::RetryCancel, {1, 3, 4}, 1, TipPrompt::Retry},
    };
    for (const Case& c : cases) {
        std::set<int> seen;
        bool modal = false;
        std::string shownText;
        // Everything is noted while the window is up, since its buttons are hidden again by the
        // time the answer is returned. The one window serves all the cases, so each also shows
        // that nothing is left over from the last.
        const int answer = answerWith(c.tip, c.mode, c.click, [&](TipsWindow& w) {
            seen = visibleButtons(w);
            modal = w.isModal();
            shownText = text(w);
        });
        EXPECT_EQ(answer, c.answer) << "tip " << c.tip << " mode " << static_cast<int>(c.mode);
        EXPECT_EQ(seen, c.buttons) << "tip " << c.tip << " mode " << static_cast<int>(c.mode);
        EXPECT_TRUE(modal);
        EXPECT_EQ(shownText, c.tip == 2 ? "Tip two" : c.tip == 4 ? "Tip four" : "Tip five, with help");
        ASSERT_NE(window(), nullptr);
        EXPECT_FALSE(window()->isVisible());
        // Deactivated: the buttons wait hidden for the next showing.
        for (int n = 1; n <= 4; ++n)
            EXPECT_TRUE(window()->button(n)->isHidden());
    }
}

TEST_F(TipsWindowTest, ReturnPressesTheDefaultButtonAndEscCancelsOrSaysOk)
{
    start(SixTips);
    struct Case {
        TipMode mode;
        Qt::Key key;
        int answer;
    };
    // Escape answers Cancel where there is such a button, and OK where OK is the only one. Return
    // takes the first button of the mode, which is Retry for RetryCancel.
    const Case cases[] = {
        {TipMode::OkOnly, Qt::Key_Return, TipPrompt::Ok},
        {TipMode::OkOnly, Qt::Key_Escape, TipPrompt::Ok},
        {TipMode::OkCancel, Qt::Key_Enter, TipPrompt::Ok},
        {TipMode::OkCancel, Qt::Key_Escape, TipPrompt::Cancel},
        {TipMode::RetryCancel, Qt::Key_Return, TipPrompt::Retry},
        {TipMode::RetryCancel, Qt::Key_Escape, TipPrompt::Cancel},
    };
    for (const Case& c : cases) {
        bool textTakesKeys = true;
        whenShown([&](TipsWindow& w) {
            QApplication::setActiveWindow(&w);
            // True if any one of the three would let the keyboard into the text, so the check
            // passes only when the box refuses focus, is read-only and has no keyboard selection.
            // It starts out true so that an action that never ran fails too.
            textTakesKeys = w.tipText()->focusPolicy() != Qt::NoFocus || !w.tipText()->isReadOnly()
                            || (w.tipText()->textInteractionFlags() & Qt::TextSelectableByKeyboard);
            QWidget* focused = QApplication::focusWidget();
            // A real key press goes to the focused widget, so the key is sent there if the focus
            // lies in this window, and otherwise to the window itself.
            QTest::keyClick(focused && focused->window() == &w ? focused : &w, c.key);
        });
        EXPECT_EQ(showTip(2, c.mode), c.answer) << static_cast<int>(c.mode) << " key " << c.key;
        EXPECT_FALSE(textTakesKeys) << "the text box would show a caret";
    }

    // Return presses the button Tab moved to.
    whenShown([&](TipsWindow& w) {
        QApplication::setActiveWindow(&w);
        // Cancel is not the default button of this mode, so a Cancel answer to Return proves that
        // the focused button takes precedence.
        w.button(3)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w.button(3), Qt::Key_Return);
    });
    EXPECT_EQ(showTip(2, TipMode::OkCancel), TipPrompt::Cancel);
    // The next question opens at its default button, not where Tab was left.
    whenShown([&](TipsWindow& w) {
        QApplication::setActiveWindow(&w);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_Return);
    });
    EXPECT_EQ(showTip(2, TipMode::RetryCancel), TipPrompt::Retry);

    // The author's text box takes Return as a line break.
    bool editable = false;
    whenShown([&](TipsWindow& w) {
        // The same text box is locked for questions and editable for authoring, so the mode has to
        // set this anew at each showing.
        editable = !w.tipText()->isReadOnly() && w.tipText()->focusPolicy() != Qt::NoFocus;
        QTest::mouseClick(w.button(2), Qt::LeftButton);
    });
    showTip(1, TipMode::Authoring);
    EXPECT_TRUE(editable);
}

TEST_F(TipsWindowTest, MoreInfoOpensTheTipsHelpTopicAndTheTipStaysUp)
{
    start(SixTips);
    bool stillUp = false;
    whenShown([&stillUp](TipsWindow& w) {
        QTest::mouseClick(w.button(4), Qt::LeftButton);
        // Read between the two clicks: More Info must open the help topic without ending the wait,
        // and only the OK after it may supply the answer.
        stillUp = w.isVisible();
        QTest::mouseClick(w.button(2), Qt::LeftButton);
    });
    EXPECT_EQ(showTip(5, TipMode::OkOnly), TipPrompt::Ok);
    EXPECT_TRUE(stillUp);
    EXPECT_EQ(fakes.help.shown, std::vector<int>{41});
}

TEST_F(TipsWindowTest, ClosingAQuestionAnswersCancel)
{
    start(SixTips);
    whenShown([](TipsWindow& w) {
        // The event goes straight to the window, as when the window system asks it to close, with
        // no button pressed. The question still needs an answer, and the window object must
        // survive, hidden, for the next request.
        QCloseEvent close;
        QApplication::sendEvent(&w, &close);
    });
    EXPECT_EQ(showTip(2, TipMode::OkCancel), TipPrompt::Cancel);
    EXPECT_FALSE(window()->isVisible());
}

// A hint is the one mode that does not wait. It must leave typing undisturbed, so it is neither
// modal nor active, and both the active window and the focused field have to be unchanged
// afterwards.
TEST_F(TipsWindowTest, HintReturnsAtOnceAndLeavesTheFocusWithTheCaller)
{
    start(SixTips);
    QWidget editor;
    auto* field = new QLineEdit(&editor);
    field->setObjectName("Text3");
    editor.show();
    editor.activateWindow();
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    tips->setCaller(&editor);

    EXPECT_EQ(showTip(5, TipMode::Hint), 0);
    ASSERT_NE(window(), nullptr);
    EXPECT_TRUE(window()->isVisible());
    EXPECT_FALSE(window()->isModal());
    EXPECT_EQ(text(*window()), "Tip five, with help");
    EXPECT_EQ(visibleButtons(*window()), std::set<int>{4});
    // Lets any pending activation be delivered; without it the focus checks could pass merely
    // because a change had not arrived yet.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &editor);
    EXPECT_EQ(QApplication::focusWidget(), field);

    tips->hideWindow();
    EXPECT_FALSE(window()->isVisible());
    EXPECT_TRUE(window()->button(4)->isHidden());

    // A question after the hint is modal again, in the same place.
    QRect where;
    bool modal = false;
    // The same window object changes from hint to question here, so modality and position must be
    // set afresh. The expected rectangle is the one the layout gives, not the place the hint took
    // beside the editor.
    answerWith(2, TipMode::OkOnly, 2, [&](TipsWindow& w) {
        where = w.geometry();
        modal = w.isModal();
    });
    EXPECT_EQ(where, QRect(8, 300, 561, 152));
    EXPECT_TRUE(modal);
}

TEST_F(TipsWindowTest, HintIsReachedFromTheKeyboardAndEscGoesBack)
{
    start(SixTips);
    QWidget editor;
    auto* field = new QLineEdit(&editor);
    editor.show();
    editor.activateWindow();
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    tips->setCaller(&editor);
    EXPECT_FALSE(tips->enterHint()) << "no hint shown yet";

    showTip(5, TipMode::Hint);
    // Activation is carried out by the window system and may arrive later, so the test waits for
    // the focus to reach More Info before sending any keys.
    ASSERT_TRUE(tips->enterHint());
    // More Info first, then the check box; Return and Space use them.
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == window()->button(4); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(fakes.help.shown, std::vector<int>{41});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), window()->turnOffBox());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(window()->turnOffBox()->isChecked());

    // Escape hands the focus back to the field that had it but does not close the hint, unlike in
    // a question, where it gives an answer.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([field] { return QApplication::focusWidget() == field; }));
    EXPECT_TRUE(window()->isVisible()) << "the hint stays beside the field";
    tips->hideWindow();

    // Shown again, the hint refuses the focus as before.
    showTip(5, TipMode::Hint);
    // Reads the flags of the native window, since those are what the window system goes by. The
    // refusal must be in force again although enterHint() had let the focus in during the previous
    // showing.
    EXPECT_TRUE(window()->windowHandle()->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    tips->hideWindow();
}

TEST_F(TipsWindowTest, AQuestionIsReadAsADialogWhoseDescriptionIsTheTip)
{
    InstallAccessibleRoles();
    start(SixTips);
    std::vector<QString> order;
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    QString description;
    answerWith(2, TipMode::OkCancel, 2, [&](TipsWindow& w) {
        QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(&w);
        role = dialog->role();
        name = dialog->text(QAccessible::Name);
        description = dialog->text(QAccessible::Description);
        // Qt reports a widget as focusable by its focus policy and not by its visibility, so the
        // hidden Retry and More Info buttons are listed too. The text box is absent because it
        // takes no focus in a question; its text is given as the description instead.
        for (int i = 0; i < dialog->childCount(); ++i)
            if (dialog->child(i)->state().focusable)
                order.push_back(dialog->child(i)->object()->objectName());
    });
    EXPECT_EQ(role, QAccessible::Dialog);
    EXPECT_EQ(name, "ORT Tips");
    EXPECT_EQ(description, "Tip two");
    // As Tab goes: the buttons, then the check box.
    EXPECT_EQ(order, (std::vector<QString>{"Command3D1", "Command3D2", "Command3D3", "Command3D4", "Check3D1"}));
}

// The editor on a screen of `available` logical pixels as it stands there:
// its client area where its layout puts it (left 75, top 51, 365 x 247)
// moved onto the screen, a title bar and a menu bar above it, and each
// visible control of its layout.
struct EditorOnScreen {
    // The outer rectangle including both bars, as opposed to the client area that the control
    // positions are relative to.
    QRect frame;
    std::vector<QRect> controls;   // title bar, menu bar, then the layout's
    QRect command;

    explicit EditorOnScreen(const QRect& available)
    {
        // Assumed heights, together 44 pixels. The frame therefore begins at 51 - 44 = 7 and is
        // 247 + 44 = 291 high before it is moved onto the screen.
        constexpr int TitleBar = 24;
        constexpr int MenuBar = 20;
        frame = MovedOnto(QRect(75, 51 - MenuBar - TitleBar, 365, 247 + MenuBar + TitleBar), available);
        // Taken from the frame after the move, so the controls shift with the editor when the
        // screen is too small for its stored place.
        const QPoint client = frame.topLeft() + QPoint(0, TitleBar + MenuBar);
        controls.emplace_back(frame.left(), frame.top(), frame.width(), TitleBar);
        controls.emplace_back(frame.left(), frame.top() + TitleBar, frame.width(), MenuBar);
        // Rows that put nothing on the screen are left out, because a hint lying over them hides
        // nothing from the user.
        for (const ControlRow& row : DiscEditorControlRows) {
            if (row.kind == ControlKind::NoVisiblePart || (row.flags & Hidden) || row.width == 0)
                continue;
            const QRect place = TwipsRect(row.left, row.top, row.width, row.height).translated(client);
            controls.push_back(place);
            // Compares the characters of the name, not the pointer. This is the field the hint is
            // about, and the tests hold it to a stricter rule than the other controls.
            if (std::string_view(row.name) == "Text2")
                command = place;
        }
    }
};

TEST(HintPlace, Tip5KeepsClearOfTheEditorOnEveryScreenAndScale)
{
    // In pixels this is 561 x 152 at (8, 300), the place the window has by its layout and the
    // starting point for the search.
    const QRect stored = TwipsRect(120, 4500, 8415, 2280);
    struct Case {
        int width, height;
        double scale;
        bool clear;   // room on the screen for a place covering none of the editor's controls
    };
    // Room depends on logical pixels. 1280 x 800 at scale 2 leaves 640 x 400, but the editor's 291
    // and the hint's 152 need 443 in height, and side by side they need 926 in width. 1024 x 768
    // at 1.5 leaves 682 x 512, where 443 fits.
    const Case cases[] = {
        {1024, 768, 1, true},    {1024, 768, 1.25, true},  {1024, 768, 1.5, true},  {1280, 800, 1, true},
        {1280, 800, 1.5, true},  {1280, 800, 2, false},    {1366, 768, 1, true},    {1366, 768, 1.5, true},
        {1600, 900, 2, true},    {1280, 720, 2, false},
        {1920, 1080, 1, true},   {1920, 1080, 1.5, true},  {1920, 1080, 2, true},   {2560, 1440, 1.5, true},
        {2560, 1440, 2, true},   {3840, 2160, 1.5, true},  {3840, 2160, 2, true},
    };
    for (const Case& c : cases) {
        const QRect available(0, 0, static_cast<int>(c.width / c.scale), static_cast<int>(c.height / c.scale));
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " + std::to_string(c.scale));
        const EditorOnScreen editor(available);
        const QRect placed = HintPlace(stored, {editor.frame, editor.controls, editor.command}, available);
        EXPECT_TRUE(available.contains(placed)) << placed.x() << "," << placed.y();
        EXPECT_FALSE(placed.intersects(editor.command)) << "the field the hint is about";
        std::vector<std::size_t> covered;
        for (std::size_t i = 0; i < editor.controls.size(); ++i)
            if (placed.intersects(editor.controls[i]))
                covered.push_back(i);
        if (c.clear) {
            EXPECT_TRUE(covered.empty()) << covered.size() << " controls covered at " << placed.x() << "," << placed.y();
        } else {
            // Requires that something really is covered, so a screen marked as having no room
            // fails the test if HintPlace does find a free place there, and the table stays
            // truthful.
            EXPECT_FALSE(covered.empty()) << "a place covering nothing at " << placed.x() << "," << placed.y();
            // Beside the editor: its title bar, menus and the rows above
            // Command stay in sight.
            for (std::size_t i : covered)
                EXPECT_GT(editor.controls[i].top(), editor.command.top()) << "control " << i << " covered";
        }
    }
}

TEST(HintPlace, KeepsClearOfTheButtonsBesideWhereverThereIsRoom)
{
    // Buttons alone, as a window without fields has them.
    const QRect stored(8, 300, 561, 152);
    // The lowest buttons end at 259 + 33 = 292, just above the stored place's top of 300, so that
    // place is free on a screen that is tall enough.
    const std::vector<QRect> buttons = {{395, 171, 41, 17}, {395, 203, 41, 17}, {395, 235, 41, 17},
                                        {163, 259, 105, 33}, {283, 259, 105, 33}};
    const QRect frame(75, 7, 365, 291);
    struct Case {
        const char* name;
        QRect available;
        QRect expected;
    };
    // On the 450-pixel screen the stored place would end at 452, so it moves up by 2 to 298, still
    // below 292. In the last case the button covers x from 0 to 59, so the hint moves to x = 60
    // and ends at 621, within 640.
    const std::vector<Case> cases = {
        {"room below the window: the stored place", {0, 0, 640, 480}, stored},
        {"a shorter screen: still below the buttons, moved onto it", {0, 0, 640, 450}, {8, 298, 561, 152}},
        {"buttons at the left: to their right", {0, 0, 640, 480}, {60, 300, 561, 152}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name selects the buttons: a name containing "left" gets the single button at
        // the left edge, so renaming a case can change what it tests.
        const std::vector<QRect> those = std::string_view(c.name).find("left") != std::string_view::npos
                                             ? std::vector<QRect>{{0, 300, 60, 40}}
                                             : buttons;
        const QRect placed = HintPlace(stored, {frame, those, {}}, c.available);
        EXPECT_EQ(placed, c.expected);
        EXPECT_TRUE(c.available.contains(placed));
    }
}

// Tip 2 has help key 0, which counts as no key, so even More Info stays hidden. With no button to
// press, the hint is taken down by its caller.
TEST_F(TipsWindowTest, HintWithoutHelpKeyShowsOnlyTextAndCheckBox)
{
    start(SixTips);
    EXPECT_EQ(showTip(2, TipMode::Hint), 0);
    EXPECT_TRUE(visibleButtons(*window()).empty());
    EXPECT_TRUE(window()->turnOffBox()->isVisible());
    EXPECT_TRUE(window()->tipText()->isVisible());
    tips->hideWindow();
}

TEST_F(TipsWindowTest, TurnedOffTipAnswersOkUnseenAndTheFirstRequestReadsTheFile)
{
    // The shipped tips have tip 6 on; the file read at creation turns it off.
    std::string shipped = SixTips;
    // Changes only the leading 0 of tip 6 to 1. The two sources now disagree about that tip, so
    // finding it turned off proves that the file was used and not the shipped text.
    shipped.replace(shipped.find("0,\"Tip six\""), 1, "1");
    start(SixTips, shipped);
    EXPECT_EQ(askUnseen(6, TipMode::RetryCancel), TipPrompt::Ok);
    // A request for a turned-off tip still creates the window, though it is never shown.
    EXPECT_NE(window(), nullptr);
    EXPECT_EQ(askUnseen(6, TipMode::OkCancel), TipPrompt::Ok);
    EXPECT_EQ(askUnseen(6, TipMode::Hint), TipPrompt::Ok);
    // A tip number the file does not have counts as turned off.
    EXPECT_EQ(askUnseen(12, TipMode::OkCancel), TipPrompt::Ok);
}

TEST_F(TipsWindowTest, CheckBoxTurnsTheTipOffForThisAndLaterRuns)
{
    start(SixTips);
    // The box takes effect with the answer, so the very next request for tip 4 goes unseen, before
    // anything has been written to the file.
    EXPECT_EQ(answerWith(4, TipMode::OkCancel, 2, [](TipsWindow& w) { clickCheck(w.turnOffBox()); }), TipPrompt::Ok);
    EXPECT_EQ(askUnseen(4, TipMode::OkCancel), TipPrompt::Ok);
    // Destroying the window is what saves: the record's leading 1 has become 0, and the new Tips
    // below starts from that file alone.
    tips->destroyWindow();
    EXPECT_EQ(window(), nullptr);
    const std::string written = fakes.dataFiles.get("RIVO.TIP");
    EXPECT_NE(written.find("0,\"Tip four\",0\r\n"), std::string::npos) << written;

    // The next run reads the choice back.
    tips = std::make_unique<Tips>(fakes.services, SixTips);
    EXPECT_EQ(askUnseen(4, TipMode::OkCancel), TipPrompt::Ok);
}

TEST_F(TipsWindowTest, CheckingAndClearingAgainKeepsTheTipOn)
{
    start(SixTips);
    answerWith(2, TipMode::OkOnly, 2, [](TipsWindow& w) {
        clickCheck(w.turnOffBox());
        clickCheck(w.turnOffBox());
    });
    // Becomes true only if the second question is really shown with an unticked box. Were the tip
    // turned off, the look would never run and this would stay false.
    bool shown = false;
    answerWith(2, TipMode::OkOnly, 2, [&shown](TipsWindow& w) { shown = !w.turnOffBox()->isChecked(); });
    EXPECT_TRUE(shown);
}

TEST_F(TipsWindowTest, TipThatCannotBeTurnedOffHidesTheCheckBoxOnlyWhileShown)
{
    start(SixTips);
    bool hiddenForThree = false;
    // Tip 3 begins with 2, the value for a tip that cannot be turned off, so offering the box
    // would promise something that is not kept.
    answerWith(3, TipMode::OkOnly, 2, [&hiddenForThree](TipsWindow& w) { hiddenForThree = w.turnOffBox()->isHidden(); });
    EXPECT_TRUE(hiddenForThree);
    // The window is hidden by now, so isVisible() would say nothing about the box. It must be put
    // back after the answer, ready for tips that can be turned off.
    EXPECT_FALSE(window()->turnOffBox()->isHidden());
    bool shownForTwo = false;
    answerWith(2, TipMode::OkOnly, 2, [&shownForTwo](TipsWindow& w) { shownForTwo = w.turnOffBox()->isVisible(); });
    EXPECT_TRUE(shownForTwo);
}

TEST_F(TipsWindowTest, DestroyingAWindowNeverCreatedWritesNothing)
{
    start(SixTips);
    tips->destroyWindow();
    // There is a file to read in this test, but without a window no tip was requested and there is
    // nothing to save.
    EXPECT_TRUE(fakes.dataFiles.writes.empty());
}

TEST_F(TipsWindowTest, AuthoringStepsThroughTipsAndKeepsEdits)
{
    start(SixTips);
    std::vector<std::string> seen;
    // Packs the state into one string: the tip number, which is the OK button's caption while
    // authoring, then the text, the help key caption, and x or - for the box. A whole walk can
    // then be compared in one step.
    const auto note = [&seen](TipsWindow& w) {
        seen.push_back(caption(w, 2) + "|" + text(w) + "|" + caption(w, 4) + "|" + (w.turnOffBox()->isChecked() ? "x" : "-"));
    };
    whenShown([&](TipsWindow& w) {
        EXPECT_EQ(visibleButtons(w), (std::set<int>{1, 2, 3, 4}));
        EXPECT_EQ(caption(w, 1), "Prior");
        EXPECT_EQ(caption(w, 3), "Next");
        EXPECT_EQ(w.turnOffBox()->text(), "Can't be turned off");
        EXPECT_TRUE(w.turnOffBox()->isVisible());
        note(w);
        QTest::mouseClick(w.button(1), Qt::LeftButton); // Prior on tip 1 stays
        note(w);
        QTest::mouseClick(w.button(3), Qt::LeftButton);
        note(w);
        EXPECT_TRUE(w.button(4)->isVisible()); // tip 2 has no help key
        // Nothing is saved explicitly; leaving the tip with Next must store both text and box, as
        // the later return to tip 2 checks.
        w.tipText()->setPlainText("New second tip\nsecond line");
        clickCheck(w.turnOffBox());
        QTest::mouseClick(w.button(3), Qt::LeftButton);
        note(w);
        // From tip 3, three clicks lead to tip 6, and the four clicks on Prior further down lead
        // back to tip 2.
        QTest::mouseClick(w.button(3), Qt::LeftButton);
        QTest::mouseClick(w.button(3), Qt::LeftButton);
        QTest::mouseClick(w.button(3), Qt::LeftButton); // tip 6, turned off
        note(w);
        QTest::mouseClick(w.button(1), Qt::LeftButton);
        QTest::mouseClick(w.button(1), Qt::LeftButton);
        QTest::mouseClick(w.button(1), Qt::LeftButton);
        QTest::mouseClick(w.button(1), Qt::LeftButton);
        note(w);
        QTest::mouseClick(w.button(2), Qt::LeftButton);
    });
    EXPECT_EQ(showTip(1, TipMode::Authoring), TipPrompt::Ok);
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "1|Tip one|Help:6|x",
                        "1|Tip one|Help:6|x",
                        "2|Tip two|Help:0|-",
                        "3|Tip three|Help:0|x",
                        "6|Tip six|Help:70|x",
                        "2|New second tip\nsecond line|Help:0|x",
                    }));
    EXPECT_TRUE(fakes.dialogs.messages.empty());

    tips->destroyWindow();
    // Tip 6 was stored with 0, but its box shows ticked, and leaving the tip stores the ticked box
    // as 2. The same happens to any turned-off tip that is visited. The line break typed in tip 2
    // is written as CRLF inside the quotes.
    EXPECT_EQ(fakes.dataFiles.get("RIVO.TIP"), "2,\"Tip one\",6\r\n"
                                                "2,\"New second tip\r\nsecond line\",0\r\n"
                                                "2,\"Tip three\",0\r\n"
                                                "1,\"Tip four\",0\r\n"
                                                "1,\"Tip five, with help\",41\r\n"
                                                "2,\"Tip six\",70\r\n");
}

TEST_F(TipsWindowTest, AuthoringAddsANewTipPastTheLast)
{
    start(SixTips);
    fakes.dialogs.messageAnswers = {Dialogs::Yes};
    std::string afterYes;
    whenShown([&](TipsWindow& w) {
        // Five clicks lead from tip 1 to tip 6. The sixth goes past the end and brings up the
        // question, which takes the scripted Yes.
        for (int i = 0; i < 5; ++i)
            QTest::mouseClick(w.button(3), Qt::LeftButton);
        QTest::mouseClick(w.button(3), Qt::LeftButton);
        afterYes = caption(w, 2) + "|" + text(w) + "|" + caption(w, 4) + "|" + (w.turnOffBox()->isChecked() ? "x" : "-");
        w.tipText()->setPlainText("Tip seven");
        QTest::mouseClick(w.button(2), Qt::LeftButton);
    });
    showTip(1, TipMode::Authoring);
    ASSERT_EQ(fakes.dialogs.messages.size(), 1u);
    EXPECT_EQ(fakes.dialogs.messages[0].prompt, "Add a new tip?");
    EXPECT_EQ(fakes.dialogs.messages[0].title, "New Tip?");
    EXPECT_EQ(afterYes, "7|New tip.|Help:0|-");

    tips->destroyWindow();
    const std::string written = fakes.dataFiles.get("RIVO.TIP");
    // The count is kept in tip 1's key field, so adding a tip must raise it from 6 to 7; otherwise
    // the next run would not read the new record.
    EXPECT_TRUE(written.starts_with("2,\"Tip one\",7\r\n")) << written;
    EXPECT_TRUE(written.ends_with("2,\"Tip six\",70\r\n1,\"Tip seven\",0\r\n")) << written;

    tips = std::make_unique<Tips>(fakes.services, SixTips);
    std::string seventh;
    answerWith(7, TipMode::OkOnly, 2, [&seventh](TipsWindow& w) { seventh = text(w); });
    EXPECT_EQ(seventh, "Tip seven");
}

TEST_F(TipsWindowTest, AuthoringDeclinedNewTipGoesBackToTheLast)
{
    start(SixTips);
    fakes.dialogs.messageAnswers = {Dialogs::No};
    std::string afterNo;
    whenShown([&](TipsWindow& w) {
        // The sixth click is the one that asks, as tip 6 is the last. After No the count must
        // remain 6 and no empty record may be left behind.
        for (int i = 0; i < 6; ++i)
            QTest::mouseClick(w.button(3), Qt::LeftButton);
        afterNo = caption(w, 2) + "|" + text(w) + "|" + caption(w, 4);
        QTest::mouseClick(w.button(2), Qt::LeftButton);
    });
    showTip(1, TipMode::Authoring);
    EXPECT_EQ(fakes.dialogs.messages.size(), 1u);
    EXPECT_EQ(afterNo, "6|Tip six|Help:70");
    tips->destroyWindow();
    EXPECT_EQ(fakes.dataFiles.get("RIVO.TIP"), "2,\"Tip one\",6\r\n"
                                                "1,\"Tip two\",0\r\n"
                                                "2,\"Tip three\",0\r\n"
                                                "1,\"Tip four\",0\r\n"
                                                "1,\"Tip five, with help\",41\r\n"
                                                "2,\"Tip six\",70\r\n");
}

// Of the 30 clicks, 28 reach tip 29, and the other two must neither move on nor offer a new tip.
TEST_F(TipsWindowTest, AuthoringNextStopsAtTwentyNine)
{
    std::string file = Tip(2, "Tip 1", "29");
    for (int n = 2; n <= 29; ++n)
        file += Tip(1, "Tip " + std::to_string(n), "0");
    start(file);
    std::string last;
    whenShown([&](TipsWindow& w) {
        for (int i = 0; i < 30; ++i)
            QTest::mouseClick(w.button(3), Qt::LeftButton);
        last = caption(w, 2) + "|" + text(w);
        QTest::mouseClick(w.button(2), Qt::LeftButton);
    });
    showTip(1, TipMode::Authoring);
    EXPECT_EQ(last, "29|Tip 29");
    EXPECT_TRUE(fakes.dialogs.messages.empty());
}

// The limit of 29 applies to adding tips, not to visiting those a file already has: 30 of the 40
// clicks reach tip 31 and the rest leave it there. Each box matches its stored flag, so the file
// comes back byte for byte.
TEST_F(TipsWindowTest, AuthoringReachesEveryTipOfALargerFile)
{
    std::string file = Tip(2, "Tip 1", "31");
    for (int n = 2; n <= 31; ++n)
        file += Tip(1, "Tip " + std::to_string(n), "0");
    start(file);
    std::string last;
    whenShown([&](TipsWindow& w) {
        for (int i = 0; i < 40; ++i)
            QTest::mouseClick(w.button(3), Qt::LeftButton);
        last = caption(w, 2) + "|" + text(w);
        QTest::mouseClick(w.button(2), Qt::LeftButton);
    });
    showTip(1, TipMode::Authoring);
    EXPECT_EQ(last, "31|Tip 31");
    tips->destroyWindow();
    EXPECT_EQ(fakes.dataFiles.get("RIVO.TIP"), file);
}

// Tip 1's key field is the number of tips, so typing 4 there shortens the file for the next run.
// Tips 5 and 6 are then not read, count as turned off, and are gone once that run saves.
TEST_F(TipsWindowTest, HelpKeyTypedForTipOneChangesTheCountTheNextRunReads)
{
    start(SixTips);
    fakes.dialogs.inputAnswers = {"4"};
    std::string keyCaption;
    whenShown([&](TipsWindow& w) {
        QTest::mouseClick(w.button(4), Qt::LeftButton);
        keyCaption = caption(w, 4);
        QTest::mouseClick(w.button(2), Qt::LeftButton);
    });
    showTip(1, TipMode::Authoring);
    ASSERT_EQ(fakes.dialogs.inputs.size(), 1u);
    EXPECT_EQ(fakes.dialogs.inputs[0].prompt, "What is the Help Key?");
    EXPECT_EQ(fakes.dialogs.inputs[0].title, "");
    EXPECT_EQ(fakes.dialogs.inputs[0].defaultAnswer, "");
    EXPECT_EQ(keyCaption, "Help: 4");
    tips->destroyWindow();
    // A typed key is written in quotes, whereas one read as a bare number and left alone is
    // written back bare. The next run must accept the quoted form as a count.
    EXPECT_TRUE(fakes.dataFiles.get("RIVO.TIP").starts_with("2,\"Tip one\",\"4\"\r\n"));

    tips = std::make_unique<Tips>(fakes.services, SixTips);
    std::string fourth;
    answerWith(4, TipMode::OkOnly, 2, [&fourth](TipsWindow& w) { fourth = text(w); });
    EXPECT_EQ(fourth, "Tip four");
    EXPECT_EQ(askUnseen(5, TipMode::OkOnly), TipPrompt::Ok);
    tips->destroyWindow();
    EXPECT_EQ(fakes.dataFiles.get("RIVO.TIP"), "2,\"Tip one\",\"4\"\r\n"
                                                "1,\"Tip two\",0\r\n"
                                                "2,\"Tip three\",0\r\n"
                                                "1,\"Tip four\",0\r\n");
}

TEST_F(TipsWindowTest, HelpKeyAnswersThatAreNoKeyLeaveTheKey)
{
    struct Case {
        int tip;
        std::string typed;
        std::string caption;
        std::string stored;
        bool reported;
    };
    // A typed number is stored without surrounding spaces, and its caption has a blank where a
    // minus sign would stand, so 21 shows as "Help: 21" and -3 as "Help:-3". An empty answer
    // changes nothing and is not reported. For tip 1 a 0 is refused, since that field is the
    // count.
    const Case cases[] = {
        {2, "", "Help:0", "1,\"Tip two\",0\r\n", false},
        {2, "abc", "Help:0", "1,\"Tip two\",0\r\n", true},
        {2, "12abc", "Help:0", "1,\"Tip two\",0\r\n", true},
        {2, " 21 ", "Help: 21", "1,\"Tip two\",\"21\"\r\n", false},
        {2, "-3", "Help:-3", "1,\"Tip two\",\"-3\"\r\n", false},
        {1, "0", "Help:6", "2,\"Tip one\",6\r\n", true},
    };
    for (const Case& c : cases) {
        fakes.dataFiles.files.clear();
        // Errors are counted per case, so those of the case before have to be cleared.
        fakes.dialogs.errors.clear();
        start(SixTips);
        fakes.dialogs.inputAnswers = {c.typed};
        std::string keyCaption;
        whenShown([&](TipsWindow& w) {
            if (c.tip == 2)
                QTest::mouseClick(w.button(3), Qt::LeftButton);
            QTest::mouseClick(w.button(4), Qt::LeftButton);
            keyCaption = caption(w, 4);
            QTest::mouseClick(w.button(2), Qt::LeftButton);
        });
        showTip(1, TipMode::Authoring);
        tips->destroyWindow();
        EXPECT_EQ(keyCaption, c.caption) << '"' << c.typed << '"';
        EXPECT_NE(fakes.dataFiles.get("RIVO.TIP").find(c.stored), std::string::npos) << '"' << c.typed << '"';
        EXPECT_EQ(fakes.dialogs.errors.size(), c.reported ? 1u : 0u) << '"' << c.typed << '"';
    }
}

// While authoring, the same button asks for a new help key. In a hint it must open the topic
// instead, so the test also checks that no input was requested. The click needs no whenShown(), as
// a hint returns with its window up.
TEST_F(TipsWindowTest, MoreInfoInAHintOpensHelpWithoutAuthoring)
{
    start(SixTips);
    showTip(5, TipMode::Hint);
    QTest::mouseClick(window()->button(4), Qt::LeftButton);
    EXPECT_EQ(fakes.help.shown, std::vector<int>{41});
    EXPECT_TRUE(fakes.dialogs.inputs.empty());
    EXPECT_TRUE(window()->isVisible());
    tips->hideWindow();
}

TEST_F(TipsWindowTest, AuthoredTextWithADoubleQuoteIsRefusedAndStaysInTheBox)
{
    start(SixTips);
    std::string refused;
    std::string accepted;
    whenShown([&](TipsWindow& w) {
        // Moves to tip 2 first, so that the count kept in tip 1 plays no part.
        QTest::mouseClick(w.button(3), Qt::LeftButton);
        w.tipText()->setPlainText("Press \"OK\" now");
        QTest::mouseClick(w.button(3), Qt::LeftButton);
        refused = caption(w, 2) + "|" + text(w);
        QTest::mouseClick(w.button(2), Qt::LeftButton);
        // OK is refused like Next was, so authoring goes on with the text still in the box to be
        // corrected. The two refusals account for the two errors expected below.
        EXPECT_TRUE(w.isVisible());
        w.tipText()->setPlainText("Press 'OK' now");
        QTest::mouseClick(w.button(3), Qt::LeftButton);
        accepted = caption(w, 2) + "|" + text(w);
        QTest::mouseClick(w.button(2), Qt::LeftButton);
    });
    showTip(1, TipMode::Authoring);
    EXPECT_EQ(refused, "2|Press \"OK\" now");
    EXPECT_EQ(accepted, "3|Tip three");
    EXPECT_EQ(fakes.dialogs.errors.size(), 2u);
    tips->destroyWindow();
    EXPECT_NE(fakes.dataFiles.get("RIVO.TIP").find("1,\"Press 'OK' now\",0\r\n"), std::string::npos);
}

TEST_F(TipsWindowTest, TextsReadKeepTheirBytesUnlessEdited)
{
    // Windows-1252 bytes from an older file, a quote a hand edit left in, and
    // characters the text box shows otherwise than they are stored: no-break
    // spaces and a lone CR.
    const std::string file = "2,\"Caf\xe9 \x80\",5\r\n1,\"say \"hi\" now\",0\r\n1,\"plain\",0\r\n"
                             "1,\"Caf\xe9\xa0" "au lait\",0\r\n1,\"one\xc2\xa0" "two\rthree\",0\r\n";
    // The text box gives back an ordinary space for a no-break space and a newline for a lone CR,
    // so storing its text on every step would alter these records. The quote in tip 2 must not be
    // refused either, because it was read and not typed.
    start(file);
    std::string shown;
    whenShown([&](TipsWindow& w) {
        shown = w.tipText()->toPlainText().toStdString();
        for (int i = 0; i < 4; ++i)
            QTest::mouseClick(w.button(3), Qt::LeftButton);
        QTest::mouseClick(w.button(2), Qt::LeftButton);
    });
    showTip(1, TipMode::Authoring);
    // The expected bytes are the UTF-8 forms of the two characters stored as E9 and 80 in
    // Windows-1252.
    EXPECT_EQ(shown, "Caf\xc3\xa9 \xe2\x82\xac");
    EXPECT_TRUE(fakes.dialogs.errors.empty());
    tips->destroyWindow();
    EXPECT_EQ(fakes.dataFiles.get("RIVO.TIP"), file);
}

TEST_F(TipsWindowTest, MissingOrEmptyFileFallsBackToTheShippedTips)
{
    for (const std::optional<std::string>& file : {std::optional<std::string>(), std::optional<std::string>("")}) {
        // Needed because start() without a file leaves the fake as it is, and the first round has
        // just saved one.
        fakes.dataFiles.files.clear();
        start(file, ShippedFile("RIVO.TIP"));
        std::string shown;
        EXPECT_EQ(answerWith(4, TipMode::OkCancel, 3, [&shown](TipsWindow& w) { shown = text(w); }), TipPrompt::Cancel);
        EXPECT_NE(shown.find("not in your database"), std::string::npos) << shown;
        tips->destroyWindow();
        // The shipped tips are written out although no file could be read, so the next run finds a
        // complete one.
        EXPECT_EQ(fakes.dataFiles.get("RIVO.TIP"), ShippedFile("RIVO.TIP"));
        EXPECT_TRUE(fakes.dialogs.errors.empty());
    }
}

TEST_F(TipsWindowTest, UnusableFileFallsBackAndIsRenamedAsideFirst)
{
    // The first record has no count to read, so the whole file is given up, including tip 2, which
    // is well formed.
    const std::string broken = "garbage without a count\r\n1,\"Tip two\",0\r\n";
    start(broken);
    EXPECT_EQ(answerWith(2, TipMode::OkCancel, 2), TipPrompt::Ok);
    tips->destroyWindow();
    EXPECT_EQ(fakes.dataFiles.get("RIVO.TIP"), SixTips);
    // Saving would overwrite the user's file, so its bytes must first survive under the other
    // name, and the error message must say which name that is.
    EXPECT_EQ(fakes.dataFiles.get("RIVO.TIP.refused"), broken);
    ASSERT_EQ(fakes.dialogs.errors.size(), 1u);
    EXPECT_NE(fakes.dialogs.errors[0].find("RIVO.TIP.refused"), std::string::npos);
}

// A file the read refuses (unreadable, or larger than a data file may be):
// the shipped tips stand in, and the file stays exactly as it is.
TEST_F(TipsWindowTest, RefusedFileFallsBackIsLeftAsItIsAndTold)
{
    UnreadableDataFiles unreadable;
    // Points the services at a local object, so the pointer is set back at the end of the test,
    // before the fixture tears down.
    fakes.services.dataFiles = &unreadable;
    start(std::nullopt);
    EXPECT_EQ(answerWith(6, TipMode::OkCancel, 2, [](TipsWindow& w) { clickCheck(w.turnOffBox()); }), TipPrompt::Ok);
    tips->destroyWindow();
    EXPECT_TRUE(unreadable.writes.empty());
    ASSERT_EQ(fakes.dialogs.errors.size(), 1u);
    EXPECT_NE(fakes.dialogs.errors[0].find("Permission denied"), std::string::npos);

    TempDir dir;
    const std::filesystem::path large = dir.write("RIVO.TIP", SixTips);
    // Growing the file fills it with zeros after the tips, so it is 1 MiB over the limit while its
    // beginning remains valid. Only the size can be the reason for refusing it.
    std::filesystem::resize_file(large, LinuxDataFiles::MaxFileSize + 1024 * 1024);
    LinuxDataFiles files(dir.str());
    fakes.services.dataFiles = &files;
    start(std::nullopt);
    // Ticks the box for tip 4, so there is a change to save and the untouched file is not just the
    // result of nothing having happened.
    EXPECT_EQ(answerWith(4, TipMode::OkCancel, 3, [](TipsWindow& w) { clickCheck(w.turnOffBox()); }), TipPrompt::Cancel);
    tips->destroyWindow();
    EXPECT_EQ(std::filesystem::file_size(large), static_cast<std::uintmax_t>(LinuxDataFiles::MaxFileSize + 1024 * 1024));
    EXPECT_EQ(dir.read("RIVO.TIP").substr(0, SixTips.size()), SixTips);
    // A file refused by the read is not renamed aside either, unlike one that was read and found
    // unusable.
    EXPECT_EQ(EntriesOf(dir.path()), std::vector<std::string>{"RIVO.TIP"});
    ASSERT_EQ(fakes.dialogs.errors.size(), 2u);
    EXPECT_NE(fakes.dialogs.errors[1].find("64 MiB"), std::string::npos) << fakes.dialogs.errors[1];
    EXPECT_NE(fakes.dialogs.errors[1].find("not saved"), std::string::npos) << fakes.dialogs.errors[1];
    fakes.services.dataFiles = &fakes.dataFiles;
}

TEST_F(TipsWindowTest, FileThatCannotBeWrittenIsReported)
{
    start(SixTips);
    // Set after the start, so reading works and only the save made by destroyWindow() fails.
    fakes.dataFiles.failWritesWith = "No space left on device.";
    answerWith(2, TipMode::OkOnly, 2);
    tips->destroyWindow();
    ASSERT_EQ(fakes.dialogs.errors.size(), 1u);
    EXPECT_NE(fakes.dialogs.errors[0].find("RIVO.TIP"), std::string::npos);
    EXPECT_NE(fakes.dialogs.errors[0].find("No space left on device."), std::string::npos);
    // A failed write must leave the old contents whole, not an empty or shortened file.
    EXPECT_EQ(fakes.dataFiles.get("RIVO.TIP"), SixTips);

    // The caller goes on: the tips still work, from the table in memory.
    fakes.dataFiles.failWritesWith.clear();
    EXPECT_EQ(answerWith(2, TipMode::OkCancel, 3), TipPrompt::Cancel);
}

TEST_F(TipsWindowTest, ReadAndWriteNamesAreOneFileInTheStartDirectory)
{
    // File names are case-sensitive on Linux, so reading one spelling and writing another would
    // quietly create a second file. Each pass starts from a different spelling in a fresh
    // directory.
    for (const char* name : {"rivo.tip", "RIVO.TIP", "Rivo.Tip"}) {
        TempDir dir;
        dir.write(name, SixTips);
        state.StartDir = dir.str();
        LinuxDataFiles files(state.StartDir);
        fakes.services.dataFiles = &files;
        start(std::nullopt);
        EXPECT_EQ(answerWith(4, TipMode::OkCancel, 2, [](TipsWindow& w) { clickCheck(w.turnOffBox()); }), TipPrompt::Ok) << name;
        tips->destroyWindow();

        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            names.push_back(entry.path().filename().string());
        // Exactly one entry with the original spelling: the save must go to the file that was
        // found.
        EXPECT_EQ(names, std::vector<std::string>{name});
        EXPECT_NE(dir.read(name).find("0,\"Tip four\",0\r\n"), std::string::npos) << name;

        start(std::nullopt);
        EXPECT_EQ(askUnseen(4, TipMode::OkCancel), TipPrompt::Ok) << name;
        // Released while the directory and its file object still exist, since both go at the end
        // of this pass, and before the services point back to the fake.
        tips.reset();
        fakes.services.dataFiles = &fakes.dataFiles;
    }
}
