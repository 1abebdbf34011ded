// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the help viewer behind "More Info": which RIVO.HLP it shows, topics by context number, links, that it can be read while a question waits, and that every shipped tip's key names a topic.
#include "data/ShippedData.h"
#include "platform/widgets/QtHelpEngine.h"
#include "support/TempDir.h"
#include "core/TipsFile.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolBar>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

using namespace rivo;

namespace {

// Walks every text fragment of every block, since Qt keeps an anchor's names in the character
// format of the text and offers no list of them for the document.
std::set<QString> AnchorNames(const QTextDocument& document)
{
    std::set<QString> names;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            for (const QString& name : it.fragment().charFormat().anchorNames())
                names.insert(name);
    return names;
}

// Collects link targets by the same walk. A fragment counts only if its href is not empty, which
// leaves out places that merely carry a name. Being a set, it holds a target once however many
// links or fragments share it.
std::set<QString> LinkTargets(const QTextDocument& document)
{
    std::set<QString> targets;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor() && !it.fragment().charFormat().anchorHref().isEmpty())
                targets.insert(it.fragment().charFormat().anchorHref());
    return targets;
}

// Counts the mouse presses that reach the object it is installed on. Returning false lets each
// event carry on to that object, so counting does not change how it behaves.
class PressCounter : public QObject {
public:
    int presses = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            ++presses;
        return false;
    }
};

// The scroll position is how these tests tell which topic is shown: 0 is the top of the document,
// and an anchor further down gives a larger value.
int ScrollOf(const QtHelpEngine& help)
{
    return help.browser()->verticalScrollBar()->value();
}

} // namespace

TEST(HelpViewer, ShowsTheStartDirectoryCopyFirstWhateverItsCase)
{
    TempDir dir;
    std::string page = "<html><body><h1>Our own help</h1>";
    // The filler makes the page taller than the window. Without it topic 7 would already be in
    // view and the scroll position would stay at 0.
    for (int i = 0; i < 200; ++i)
        page += "<p>Line " + std::to_string(i) + "</p>";
    page += "<a name=\"7\"></a><p>Topic seven</p></body></html>";
    dir.write("rivo.hlp", page);
    const std::string startDir = dir.str();
    QtHelpEngine help(startDir);
    help.showContents();
    // Stops the test here if there is no window, because the next lines dereference it.
    ASSERT_NE(help.window(), nullptr);
    EXPECT_EQ(help.window()->objectName(), "HelpWindow");
    EXPECT_TRUE(help.window()->isVisible());
    EXPECT_EQ(help.documentSource(), (dir.path() / "rivo.hlp").string());
    EXPECT_TRUE(help.browser()->toPlainText().contains("Our own help"));
    help.showTopic(7);
    EXPECT_GT(ScrollOf(help), 0);
}

TEST(HelpViewer, ReadsTheCharacterSetTheDocumentNames)
{
    TempDir dir;
    // The byte 0xe9 is é in ISO 8859-1 but is not valid UTF-8 in this place, so the expected Café
    // appears only if the charset named in the page is honoured.
    dir.write("RIVO.HLP", "<html><head><meta charset=\"iso-8859-1\"></head><body><p>Caf\xe9</p></body></html>");
    const std::string startDir = dir.str();
    QtHelpEngine help(startDir);
    help.showContents();
    EXPECT_EQ(help.browser()->toPlainText().trimmed(), QString::fromUtf8("Caf\xc3\xa9"));
}

TEST(HelpViewer, ShowsTheShippedCopyWhenTheStartDirectoryHasNone)
{
    TempDir dir;
    // The directory gets a file, but no help file, so the viewer has to turn to the shipped copy.
    dir.write("RIVO.DAT", "");
    const std::string startDir = dir.str();
    QtHelpEngine help(startDir);
    help.showContents();
    EXPECT_EQ(help.documentSource(), ShippedFilePath("RIVO.HLP"));
    EXPECT_TRUE(help.browser()->toPlainText().contains("Rivo Help"));
    EXPECT_EQ(ScrollOf(help), 0);
}

TEST(HelpViewer, TopicScrollsToItsAnchorAndContentsBackToTheTop)
{
    const std::string startDir;
    QtHelpEngine help(startDir);
    help.showTopic(41);
    const int command = ScrollOf(help);
    help.showTopic(85);
    const int files = ScrollOf(help);
    EXPECT_GT(command, 0);
    // Topic 85 stands below topic 41 in the shipped help, so the larger value shows that each
    // number led to its own place and not just away from the top.
    EXPECT_GT(files, command);
    help.showContents();
    EXPECT_EQ(ScrollOf(help), 0);
    // A number that names no topic shows the document from the top.
    help.showTopic(85);
    // The view was moved to topic 85 just before, so a position of 0 means the unknown number
    // really went back to the top.
    help.showTopic(12345);
    EXPECT_EQ(ScrollOf(help), 0);
}

TEST(HelpViewer, InternalLinksWorkAndOutsideLinksAreNotFollowed)
{
    const std::string startDir;
    QtHelpEngine help(startDir);
    help.showContents();
    const QString before = help.browser()->toPlainText();
    // The signal is raised by hand, so the viewer's handler can be given addresses that the help
    // text itself need not contain.
    emit help.browser()->anchorClicked(QUrl("https://example.com/elsewhere"));
    emit help.browser()->anchorClicked(QUrl("file:///etc/passwd"));
    EXPECT_EQ(help.browser()->toPlainText(), before);
    EXPECT_EQ(ScrollOf(help), 0);
    // A link within the document must only move the view: the position changes while the text
    // stays the same.
    emit help.browser()->anchorClicked(QUrl("#85"));
    EXPECT_GT(ScrollOf(help), 0);
    EXPECT_EQ(help.browser()->toPlainText(), before);
}

TEST(HelpViewer, BackAndForwardRetraceLinksAndEscOrCtrlWClose)
{
    const std::string startDir;
    QtHelpEngine help(startDir);
    // Both rounds use the same viewer, so in the second one showContents must bring back a window
    // that the first key closed.
    for (const QKeySequence& closeKey : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        help.showContents();
        QWidget* window = help.window();
        window->activateWindow();
        // Key presses for shortcuts take effect only in the active window, so nothing is sent
        // until it is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        emit help.browser()->anchorClicked(QUrl("#41"));
        const int command = ScrollOf(help);
        emit help.browser()->anchorClicked(QUrl("#85"));
        const int files = ScrollOf(help);
        // The two positions must differ from each other and from 0, or the steps below could not
        // tell one place from another.
        ASSERT_GT(files, command);
        ASSERT_GT(command, 0);

        // The places visited are the top, topic 41 and topic 85. Two steps back pass 41 and reach
        // the top, a third must change nothing, and two steps forward end at 85 again.
        QTest::keyClick(help.browser(), Qt::Key_Left, Qt::AltModifier);
        EXPECT_EQ(ScrollOf(help), command);
        QTest::keyClick(help.browser(), Qt::Key_Left, Qt::AltModifier);
        EXPECT_EQ(ScrollOf(help), 0);
        QTest::keyClick(help.browser(), Qt::Key_Left, Qt::AltModifier);
        EXPECT_EQ(ScrollOf(help), 0) << "nothing further back";
        QTest::keyClick(help.browser(), Qt::Key_Right, Qt::AltModifier);
        QTest::keyClick(help.browser(), Qt::Key_Right, Qt::AltModifier);
        EXPECT_EQ(ScrollOf(help), files);

        QTest::keySequence(help.browser(), closeKey);
        EXPECT_FALSE(window->isVisible()) << closeKey.toString().toStdString();
    }
}

TEST(HelpViewer, TheKeyboardReachesBackForwardAndEveryLinkAndScreenReadersEachLink)
{
    const std::string startDir;
    QtHelpEngine help(startDir);
    help.showContents();
    QWidget* window = help.window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));

    // Tab goes Back, Forward, the text; in the text from link to link.
    auto* bar = window->findChild<QToolBar*>("HelpBar");
    // An action cannot take the focus, so the test fetches the button that the tool bar made for
    // it.
    QWidget* back = bar->widgetForAction(window->findChild<QAction*>("HelpBack"));
    QWidget* forward = bar->widgetForAction(window->findChild<QAction*>("HelpForward"));
    back->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), back);
    QTest::keyClick(back, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), forward);
    QTest::keyClick(forward, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), help.browser());
    EXPECT_EQ(help.browser()->accessibleName(), "Help text");
    help.browser()->setFocus();
    // Tab looks for the next link from the text cursor, so the cursor is put at the start to make
    // the first link the one found.
    help.browser()->moveCursor(QTextCursor::Start);
    QTest::keyClick(help.browser(), Qt::Key_Tab);
    // The browser selects the link that has the focus, so the selected text tells which link Tab
    // reached.
    const QString firstLink = help.browser()->textCursor().selectedText();
    EXPECT_FALSE(firstLink.isEmpty()) << "Tab selects the first link";
    QTest::keyClick(help.browser(), Qt::Key_Tab);
    EXPECT_NE(help.browser()->textCursor().selectedText(), firstLink);

    // Each link an object: named by its text, a press follows it.
    QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(window);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->role(), QAccessible::Window);
    QAccessibleInterface* files = nullptr;
    int links = 0;
    for (int i = 0; i < frame->childCount(); ++i) {
        QAccessibleInterface* child = frame->child(i);
        if (child->role() != QAccessible::Link)
            continue;
        ++links;
        // Looking up a child's index must undo child(i), since assistive tools go both ways
        // between a child and its number.
        EXPECT_EQ(frame->indexOfChild(child), i);
        // The value of a link object is its target, which picks out the link to topic 85 whatever
        // its position among the children.
        if (child->text(QAccessible::Value) == "#85")
            files = child;
    }
    // At least, not exactly: two links to #85 are two objects here but a single entry in the set
    // of targets.
    EXPECT_GE(links, static_cast<int>(LinkTargets(*help.browser()->document()).size())) << "every link is one";
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(files->text(QAccessible::Name), "Rivo's files");
    // Back to the top first, so that any movement after the press comes from the press.
    help.browser()->verticalScrollBar()->setValue(0);
    files->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_GT(ScrollOf(help), 0);
    files->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    EXPECT_EQ(help.browser()->textCursor().selectedText(), "Rivo's files");
    window->close();
}

TEST(HelpViewer, CanBeUsedWhileAQuestionWaits)
{
    // A question box of the program's own, as the tips window is in modes 1, 2 and 4.
    QWidget question(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    // Application modality blocks input to the program's other windows, which is the state the
    // help window has to remain usable in. The question is shown first, so the help opens while it
    // is already waiting.
    question.setWindowModality(Qt::ApplicationModal);
    question.setGeometry(0, 0, 100, 50);
    question.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&question));

    const std::string startDir;
    QtHelpEngine help(startDir);
    help.showTopic(41);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help.window()));
    PressCounter counter;
    // The filter goes on the viewport because a scroll area receives its mouse events there and
    // not on the browser widget itself.
    help.browser()->viewport()->installEventFilter(&counter);
    // Through the window system, where input to blocked windows is dropped.
    QTest::mouseClick(help.window()->windowHandle(), Qt::LeftButton, {},
                      help.browser()->viewport()->mapTo(help.window(), QPoint(20, 20)));
    // A count of 0 would mean that the question had blocked the click.
    EXPECT_EQ(counter.presses, 1);
    question.hide();
}

TEST(HelpViewer, ShippedHelpHasATopicForEveryShippedTipAndEveryLink)
{
    QTextDocument document;
    // The shipped file is parsed straight into a document, as only its anchors and links matter
    // here and no window is needed.
    document.setHtml(QString::fromStdString(ShippedFile("RIVO.HLP")));
    const std::set<QString> anchors = AnchorNames(document);

    const TipTable tips = ParseTips(ShippedFile("RIVO.TIP"));
    // A lower bound on the tips read, so that a table that came out nearly empty cannot pass by
    // leaving the loop little to check.
    ASSERT_GE(tips.TipCount, 6);
    for (int n = 2; n <= tips.TipCount; ++n) {
        const int key = tips.info(n).value();
        // Only a key above 0 is taken as a topic number; other tips need no anchor.
        if (key > 0) {
            EXPECT_TRUE(anchors.contains(QString::number(key))) << "tip " << n << " names topic " << key;
        }
    }
    for (const QString& href : LinkTargets(document)) {
        // Each link must stay within the document. This also has to hold before the next line
        // drops the first character, turning "#85" into the anchor name "85".
        ASSERT_TRUE(href.startsWith('#')) << href.toStdString();
        EXPECT_TRUE(anchors.contains(href.mid(1))) << href.toStdString();
    }
}
