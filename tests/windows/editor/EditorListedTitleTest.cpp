// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's Description from the user's dat lists: the title found
// replaces one proposed from a label and the note names the list; a long
// search shows its progress and can be cancelled; broken lists are told.
#include "EditorFixture.h"

#include <QTimer>

using namespace rivo;

namespace {

class EditorListedTitleTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        load(ShippedClasses());
        dataDisc("MYGAME_D1", {{"SETUP.EXE", 10}});
        fakes.listedDiscs.lists = true;
        program.datFolders = {"/lists/more"};
    }

    [[nodiscard]] QString note() const
    {
        const auto* label = editor->findChild<QLabel*>("ProposalNote");
        return label && label->isVisible() ? label->accessibleName() : QString();
    }
    [[nodiscard]] QPushButton* cancel() const { return editor->findChild<QPushButton*>("ListedCancel"); }
};

TEST_F(EditorListedTitleTest, TheListsTitleReplacesTheLabelsAndTheNoteNamesTheList)
{
    fakes.listedDiscs.answer.found = ListedTitle{"Demo Game (USA) (Disc 2)", "redump.org's list \"IBM - Personal Computer\""};
    fakes.listedDiscs.answer.problems = {"The dat file /start/dats/a.dat was left out: it is not well-formed XML (syntax error, line 1).",
                                         "The dat file /start/dats/b.dat was left out: it is larger than 128 MiB."};
    open();
    EXPECT_EQ(field(2), "Mygame D1") << "proposed from the label while the lists are searched";
    ASSERT_TRUE(QTest::qWaitFor([this] { return field(2) == "Demo Game (USA) (Disc 2)"; }));
    EXPECT_EQ(fakes.listedDiscs.asked, (std::vector<std::vector<std::string>>{{"/start/dats", "/lists/more"}}));
    EXPECT_EQ(note(), "Description proposed from redump.org's list \"IBM - Personal Computer\". Proposed from the disc's "
                      "volume label; nothing was run. The dat file /start/dats/a.dat was left out: it is not well-formed XML "
                      "(syntax error, line 1). (1 more on standard error)");
    EXPECT_EQ(cancel(), nullptr) << "a quick search shows no progress";
}

TEST_F(EditorListedTitleTest, ATypedDescriptionStaysAndKnownDiscsOrNoListsMeanNoSearch)
{
    fakes.listedDiscs.answer.found = ListedTitle{"Demo Game", "the list \"x\""};
    open();
    // Typed before the search's answer is taken, at the first look after 100 ms.
    text(2)->selectAll();
    QTest::keyClicks(text(2), "My Own");
    ASSERT_TRUE(QTest::qWaitFor([this] { return note().startsWith("Description proposed from the list \"x\""); }));
    EXPECT_EQ(field(2), "My Own");

    fakes.listedDiscs.asked.clear();
    load(ShippedClasses() + Line(0, 0, "Known", "own.sh", "", "", "MYGAME_D1", " 10"));
    found(10);
    open();
    EXPECT_EQ(editor->findChild<QTimer*>(), nullptr) << "a known disc is not looked up";

    state.DiscFound = false;
    fakes.listedDiscs.lists = false;
    open();
    EXPECT_EQ(editor->findChild<QTimer*>(), nullptr) << "no lists, no search";
    EXPECT_TRUE(fakes.listedDiscs.asked.empty());
}

TEST_F(EditorListedTitleTest, ALongSearchShowsItsProgressAndCanBeCancelled)
{
    fakes.listedDiscs.hashUntilStopped = true;
    open();
    ASSERT_TRUE(QTest::qWaitFor([this] { return cancel() && cancel()->isVisible(); }, 5000));
    EXPECT_EQ(note(), "Looking the disc up in the dat lists: 42% hashed");
    QTest::mouseClick(cancel(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !cancel()->isVisible(); }));
    EXPECT_EQ(note(), "Proposed from the disc's volume label; nothing was run. The search of the dat lists was cancelled.");
    EXPECT_EQ(field(2), "Mygame D1");

    // Closing the editor while a search runs stops it and waits for it.
    open();
    ASSERT_TRUE(QTest::qWaitFor([this] { return cancel() && cancel()->isVisible(); }, 5000));
    editor.reset();
}

} // namespace
