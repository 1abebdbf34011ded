// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the start-up sequence from identification to its outcome: launch, audio play, title, editor, prompts and endings.
#include "MainWindowFixture.h"

#include "platform/linux/LinuxDataFiles.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>

using namespace rivo;

namespace {

// The entry most tests look for: dataDisc("GAME", 42) matches it by volume label and by size,
// which is stored as text with a leading blank. Its command and folder name drive D:, the default
// drive of Classes(), so a run from E: shows whether the letter is replaced.
const std::string GameEntry = Line(0, 0, "Game Disc", "D:\\GAMES\\RUN.EXE /W", "D:\\ALT.EXE", "d:\\games", "GAME", " 42");
// The number 2506 is the AudioId of audioDisc(), and class 1 is the audio class. The class's
// player is what gets started, so this entry's own command must not turn up in a launch.
const std::string AlbumEntry = Line(2506, 1, "Album", "ignored");

} // namespace

// The plain case: the disc is found, its title shown and its program started from the drive it is
// really in.
TEST_F(MainWindowTest, KnownDataDiscIsLaunchedFromItsDriveAndTheProgramEnds)
{
    // Records 1 to 9 are the classes, so "Other" is record 10 and the two equal entries are 11 and
    // 12. "Other" has the right label but size 43, so a match on the label alone would stop at 10.
    database(Classes() + Line(0, 0, "Other", "x", "", "", "GAME", " 43") + GameEntry + GameEntry);
    dataDisc("GAME", 42);
    state.CtrlDown = true;   // cleared before anything is read

    EXPECT_EQ(start(), StartupOutcome::EndProgram);
    EXPECT_EQ(state.StartDir, "/start");
    EXPECT_TRUE(state.DiscFound);
    EXPECT_EQ(state.CurRec, 11) << "the lower of two matching records wins";
    EXPECT_EQ(MainLabel(window, "Label1")->text(), "Game Disc");
    EXPECT_TRUE(window.isVisible());
    // The stored folder "d:\games" is matched against the default drive "D:\" without regard to
    // case. Only the drive part changes, to E:, and the rest keeps its spelling.
    EXPECT_EQ(fakes.fileSystem.calls, (std::vector<std::string>{"drive:E:\\games", "dir:E:\\games"}));
    ASSERT_EQ(fakes.launcher.launches.size(), 1u);
    EXPECT_EQ(fakes.launcher.launches[0].commandLine, "E:\\GAMES\\RUN.EXE /W");
    EXPECT_EQ(fakes.launcher.launches[0].style, WindowStyle::Normal);
    EXPECT_EQ(fakes.launcher.launches[0].directory, "E:\\games");
    // A data disc does not open the CD audio device, yet ending the program still sends it a
    // close.
    EXPECT_EQ(fakes.cdAudio.commands, std::vector<std::string>{"close"});
    EXPECT_TRUE(tips.requests.empty());
    EXPECT_TRUE(editorOpenings.empty());
    EXPECT_TRUE(fakes.dataFiles.writes.empty());
}

// A conflict copy a sync tool left beside RIVO.DAT is told after the disc's
// program started, so that a message box cannot hold the launch back.
TEST_F(MainWindowTest, AConflictCopyIsToldAfterTheLaunch)
{
    database(Classes() + GameEntry);
    fakes.dataFiles.files["RIVO.SYNC-CONFLICT-20270104-101500-ABCDEF7.DAT"] = Classes();
    dataDisc("GAME", 42);
    // Starts at 0, so the check for 1 fails both when the notice comes before the launch and when
    // it does not come at all.
    std::size_t launchedWhenTold = 0;
    fakes.failureNotice.whenTold = [&] { launchedWhenTold = fakes.launcher.launches.size(); };

    EXPECT_EQ(start(), StartupOutcome::EndProgram);
    EXPECT_EQ(fakes.failureNotice.told, (std::vector<std::string> {
        "RIVO.DAT has a conflict copy from another machine: rivo --merge \"/start/RIVO.SYNC-CONFLICT-20270104-101500-ABCDEF7.DAT\" merges it."}));
    EXPECT_EQ(launchedWhenTold, 1u);
}

// Each case checks two lists: the reads through the buffer, which must name RIVO.DAT once whatever
// happens, and the whole reads, which a known disc launched at once must not need.
TEST_F(MainWindowTest, OnlyAKnownDiscActedOnAtOnceLeavesTheDatabaseUnreadAsAWhole)
{
    // The start-up reads RIVO.DAT through a small buffer first; whatever
    // needs more than the fixed records and the disc's entry reads it whole.
    struct Case {
        const char* what;
        std::string database;
        int held;
        StartupOutcome outcome;
        std::vector<std::string> wholeReads;
        int launches;
    };
    const std::vector<std::string> none;
    const std::vector<std::string> whole{"RIVO.DAT"};
    // The disc is the same in each case, and the database or the held key decides. Shift and Ctrl
    // keep the program open on a known disc, an unknown disc leads to tip 4, and an empty default
    // drive leads to tip 6.
    const Case cases[] = {
        {"a known disc", Classes() + AlbumEntry + GameEntry, 0, StartupOutcome::EndProgram, none, 1},
        {"a known disc with Shift held", Classes() + GameEntry, ModifierState::Shift, StartupOutcome::TitleShown, whole, 0},
        {"a known disc with Ctrl held", Classes() + GameEntry, ModifierState::Ctrl, StartupOutcome::EditorOpened, whole, 0},
        {"an unknown disc", Classes() + AlbumEntry, 0, StartupOutcome::EndProgram, whole, 0},
        {"no default drive", Classes("") + GameEntry, 0, StartupOutcome::EndProgram, whole, 0},
    };
    for (const Case& c : cases) {
        FreshStart run;
        run.services.dataFiles.files["RIVO.DAT"] = c.database;
        run.dataDisc("GAME", 42);
        run.services.modifiers.held = c.held;
        // Only the unknown disc and the missing default drive ask a tip. Cancel ends both without
        // a launch or an editor.
        run.tips.answers = {TipPrompt::Cancel};

        EXPECT_EQ(run.start(), c.outcome) << c.what;
        EXPECT_EQ(run.services.dataFiles.pieceReads, whole) << c.what;
        EXPECT_EQ(run.services.dataFiles.wholeReads, c.wholeReads) << c.what;
        EXPECT_EQ(static_cast<int>(run.services.launcher.launches.size()), c.launches) << c.what;
    }
    // A class number past the fixed records names an entry, which acting
    // on the disc reads.
    FreshStart classed;
    // "Viewer 2" follows the nine fixed records and so is record 10, the class the disc's entry
    // names. The command line is the class's command, a blank and the entry's own: "D:\V.EXE" and
    // "/X" give "E:\V.EXE /X".
    classed.services.dataFiles.files["RIVO.DAT"] = Classes() + Line(0, 0, "Viewer 2", "D:\\V.EXE") + Line(0, 10, "Game Disc", "/X", "", "", "GAME", " 42");
    classed.dataDisc("GAME", 42);
    EXPECT_EQ(classed.start(), StartupOutcome::EndProgram);
    ASSERT_EQ(classed.services.launcher.launches.size(), 1u);
    EXPECT_EQ(classed.services.launcher.launches[0].commandLine, "E:\\V.EXE /X");
    EXPECT_EQ(classed.services.dataFiles.wholeReads, whole);
}

// With Alt held the entry's second command is used, and its folder is taken from that command, not
// from the entry's stored folder.
TEST_F(MainWindowTest, AltHeldStartsTheAlternateCommandInItsDirectory)
{
    database(Classes() + GameEntry);
    dataDisc("GAME", 42);
    fakes.modifiers.held = ModifierState::Alt;

    EXPECT_EQ(start(), StartupOutcome::EndProgram);
    EXPECT_EQ(MainLabel(window, "Label5")->text(), "ALT");
    // The folder is the part of "D:\ALT.EXE" before the last backslash, "D:". It is passed on with
    // its letter as stored, while the command line gets the run's letter E.
    EXPECT_EQ(fakes.fileSystem.calls, (std::vector<std::string>{"drive:D:", "dir:D:"}));
    ASSERT_EQ(fakes.launcher.launches.size(), 1u);
    EXPECT_EQ(fakes.launcher.launches[0].commandLine, "E:\\ALT.EXE");
}

// An empty argument leads to the CD audio device instead of a drive letter. The disc is played
// first, and the player of class 1 is then started minimised.
TEST_F(MainWindowTest, AudioDiscOfTheAudioClassPlaysAndStartsThePlayerMinimised)
{
    database(Classes() + AlbumEntry);
    audioDisc();

    EXPECT_EQ(start(), StartupOutcome::EndProgram);
    EXPECT_EQ(state.Disc.AudioId, 2506);
    EXPECT_EQ(MainLabel(window, "Label1")->text(), "Album");
    EXPECT_EQ(fakes.cdAudio.commands, (std::vector<std::string>{"open", "play", "close"}));
    ASSERT_EQ(fakes.launcher.launches.size(), 1u);
    EXPECT_EQ(fakes.launcher.launches[0].commandLine, "player D:\\cd") << "the player's command is not rewritten";
    EXPECT_EQ(fakes.launcher.launches[0].style, WindowStyle::Minimized);
    // The audio class has no folder stored, so neither the current drive nor the current directory
    // is changed.
    EXPECT_TRUE(fakes.fileSystem.calls.empty());
}

// Both steps fail here, to show that the first failure does not stop the second step and that each
// is told with a hint naming the entry's title.
TEST_F(MainWindowTest, FailedLaunchAndDirectoryAreToldToTheUserAndSpoilTheExitStatus)
{
    database(Classes() + GameEntry);
    dataDisc("GAME", 42);
    fakes.fileSystem.failDirectoryChanges = true;
    fakes.launcher.failWith = "Could not start E:\\GAMES\\RUN.EXE: program not found.";
    // A message box in the notice's place would hold the launch back.
    std::vector<std::size_t> launchedBeforeTelling;
    // The fake launcher records an attempt even when it fails. The count at each notice is
    // therefore 1 if the notice waited for the attempt and 0 if it came before.
    fakes.failureNotice.whenTold = [&] { launchedBeforeTelling.push_back(fakes.launcher.launches.size()); };

    testing::internal::CaptureStderr();
    EXPECT_EQ(start(), StartupOutcome::EndProgram);
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(fakes.launcher.launches.size(), 1u) << "a directory that cannot be made current does not stop the launch";
    EXPECT_EQ(launchedBeforeTelling, (std::vector<std::size_t>{1, 1}));
    // What failed, then what to do about it.
    const std::vector<std::string> expected = {
        "Could not make \"E:\\games\" the current directory. To correct the directory of \"Game Disc\", hold Ctrl "
        "while Rivo starts with this disc.",
        "Could not start E:\\GAMES\\RUN.EXE: program not found. To correct the command of \"Game Disc\", hold Ctrl "
        "while Rivo starts with this disc."};
    EXPECT_EQ(fakes.failureNotice.told, expected);
    // Each failure goes to stderr as well as to the notice, there with the "rivo: " prefix and a
    // line end.
    EXPECT_EQ(told, "rivo: " + expected[0] + "\nrivo: " + expected[1] + "\n");
    EXPECT_EQ(program.exitStatus, 1);
    EXPECT_EQ(ended, 0) << "the sequence itself says the program ends";
}

// A folder worked out from the alternate command may be no folder at all, so failing to change to
// it stays untold and leaves the exit status at 0. A folder stored in the entry is different: its
// failure is told.
TEST_F(MainWindowTest, TheAlternateCommandsMadeUpFolderIsNoFailure)
{
    // The folder of "wine D:\SETUP.EXE" is "wine D:", which names nothing.
    database(Classes() + Line(0, 0, "Game Disc", "D:\\RUN.EXE", "wine D:\\SETUP.EXE", "", "GAME", " 42"));
    dataDisc("GAME", 42);
    fakes.modifiers.held = ModifierState::Alt;
    fakes.fileSystem.failDirectoryChanges = true;

    EXPECT_EQ(start(), StartupOutcome::EndProgram);
    EXPECT_EQ(fakes.fileSystem.calls, (std::vector<std::string>{"drive:wine D:", "dir:wine D:"}));
    ASSERT_EQ(fakes.launcher.launches.size(), 1u);
    // The default drive is replaced inside the command line too, not just at its start: "wine
    // D:\SETUP.EXE" becomes "wine E:\SETUP.EXE".
    EXPECT_EQ(fakes.launcher.launches[0].commandLine, "wine E:\\SETUP.EXE");
    EXPECT_TRUE(fakes.failureNotice.told.empty());
    EXPECT_EQ(program.exitStatus, 0);
}

// When the image is not mounted, each failure on its drive has the same cause. The user is told
// that cause once, and not that the entry's command or folder needs correcting.
TEST_F(MainWindowTest, WhatAnUnmountedImageLacksIsToldAsItsMountOnce)
{
    struct Case {
        const char* command;
        const char* folder;
        std::vector<std::string> told;
    };
    const std::string mount = "The image /discs/game.iso could not be mounted: udisks2 does not answer.";
    // In the first case both the folder and the program are on the disc and fail, yet the mount is
    // told once. In the second only the program fails. In the last both are on C:, which the mount
    // has no part in, so each failure is told with its own hint.
    const Case cases[] = {
        {"D:\\RUN.EXE", "D:\\", {mount}},
        {"D:\\RUN.EXE", "", {mount}},
        // A program that is not on the disc starts; only its own failure counts.
        {"viewer D:\\README.TXT", "", {}},
        {"C:\\VIEW.EXE", "C:\\", {"Could not make \"C:\\\" the current directory. To correct the directory of \"Game "
                                   "Disc\", hold Ctrl while Rivo starts with this disc.",
                                   "Could not start. To correct the command of \"Game Disc\", hold Ctrl while Rivo "
                                   "starts with this disc."}},
    };
    for (const Case& c : cases) {
        // Each case gets its own state and fakes, because the notices told, the launches and the
        // exit status would otherwise carry over from the case before.
        SharedState fresh;
        FakeServices services;
        ScriptedTips scripted;
        Program other{fresh, services.services, scripted};
        TitleWindow shown(other);
        services.dataFiles.files["RIVO.DAT"] = Classes() + Line(0, 0, "Game Disc", c.command, "", c.folder, "GAME", " 42");
        fresh.Argument = "E";
        services.fileSystem.roots["E:\\"] = {"GAME", std::vector<std::pair<std::string, std::int64_t>>{{"A", 42}}};
        services.fileSystem.failDirectoryChanges = true;
        // An entry here records why the image is not mounted and lets the start-up go on to the
        // launch, unlike failWith, which ends it before the disc is identified.
        services.driveMount.unmounted['E'] = mount;
        // A colon at index 1 means the command begins with a drive letter, as "D:\RUN.EXE" does.
        // In "viewer D:\README.TXT" the colon is at index 8, so that launch succeeds.
        if (std::string(c.command).find(':') == 1)
            services.launcher.failWith = "Could not start.";

        // The failures also go to stderr. They are captured and dropped here to keep them out of
        // the test's output, as the notices carry the same texts.
        testing::internal::CaptureStderr();
        EXPECT_EQ(StartupSequence(other, shown), StartupOutcome::EndProgram);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(services.launcher.launches.size(), 1u) << c.command;
        EXPECT_EQ(services.failureNotice.told, c.told) << c.command;
        EXPECT_EQ(other.exitStatus, c.told.empty() ? 0 : 1) << c.command;
    }
}

// The drive is made ready before the disc is identified. A failure there ends the start-up with
// exit status 1, even though the database holds an entry that would match.
TEST_F(MainWindowTest, ADriveThatCannotBeMadeReadyIsToldAndNothingIsIdentified)
{
    database(Classes() + GameEntry);
    dataDisc("GAME", 42);
    fakes.driveMount.failWith = "There is no disc in drive E:";

    testing::internal::CaptureStderr();
    EXPECT_EQ(start(), StartupOutcome::EndProgram);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "rivo: There is no disc in drive E:\n");
    // The mount is asked for once, with the letter from the argument.
    EXPECT_EQ(fakes.driveMount.asked, std::vector<char>{'E'});
    EXPECT_EQ(fakes.failureNotice.told, std::vector<std::string>{"There is no disc in drive E:"});
    EXPECT_TRUE(fakes.launcher.launches.empty());
    EXPECT_EQ(program.exitStatus, 1);
}

// The watcher's start-up for a drive whose disc went (or whose drive went)
// before it looked ends with a log line: no one is there to answer a box.
// A mount that fails is told all the same.
TEST_F(MainWindowTest, TheWatchersStartupForADriveGoneByThenEndsWithALogLineOnly)
{
    database(Classes() + GameEntry);
    dataDisc("GAME", 42);
    program.unasked = true;
    fakes.driveMount.failWith = "There is no disc in drive E:";
    // This flag alone tells a drive without a disc from a mount that failed. With it set, the
    // unasked start-up writes to the log and shows no notice, but the exit status is still 1.
    fakes.driveMount.noMedium = true;
    testing::internal::CaptureStderr();
    EXPECT_EQ(start(), StartupOutcome::EndProgram);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("rivo: There is no disc in drive E: (the drive changed"), std::string::npos);
    EXPECT_TRUE(fakes.failureNotice.told.empty());
    EXPECT_EQ(program.exitStatus, 1);

    // Second start: the drive does hold a disc but the mount fails, so the notice is given
    // although nobody asked for the start-up.
    fakes.driveMount.noMedium = false;
    fakes.driveMount.failWith = "The disc in drive E: could not be mounted: Not authorized.";
    program.exitStatus = 0;
    EXPECT_EQ(start(), StartupOutcome::EndProgram);
    EXPECT_EQ(fakes.failureNotice.told, std::vector<std::string>{fakes.driveMount.failWith});

    // Third start: the mount no longer fails, but the letter Z has no root. What the earlier
    // starts left is cleared first, so that an old notice or an old disc cannot decide the result.
    fakes.failureNotice.told.clear();
    fakes.driveMount.failWith.clear();
    state.Argument = "Z";
    state.Disc = {};
    fakes.fileSystem.roots.clear();
    // A start-up the user asked for tells this text as a notice. With unasked still set it must
    // stay out of the notices.
    program.missingDrive = "drive Z: does not exist";
    EXPECT_EQ(start(), StartupOutcome::EndProgram);
    EXPECT_TRUE(fakes.failureNotice.told.empty());
    EXPECT_TRUE(fakes.launcher.launches.empty());
}

// Shift stops the start-up at the title of a known disc. The sequence returns without ending the
// program, and the later click on the label does that through endProgram.
TEST_F(MainWindowTest, ShiftHeldLeavesTheTitleUpUntilTheLabelIsClicked)
{
    database(Classes() + GameEntry);
    dataDisc("GAME", 42);
    fakes.modifiers.held = ModifierState::Shift;

    EXPECT_EQ(start(), StartupOutcome::TitleShown);
    EXPECT_EQ(MainLabel(window, "Label1")->text(), "Game Disc");
    EXPECT_EQ(MainLabel(window, "Label5")->text(), "OK");
    EXPECT_TRUE(fakes.launcher.launches.empty());
    // No close is sent to the CD audio device, since the sequence has not come to the end of the
    // program.
    EXPECT_TRUE(fakes.cdAudio.commands.empty());
    EXPECT_EQ(ended, 0);
    clickLabel5();
    EXPECT_EQ(ended, 1);
}

// A click on the label during the start-up has the same effect as holding Ctrl, so both runs share
// their expected results.
TEST_F(MainWindowTest, CtrlOrAClickOpensTheEditorOnTheKnownEntry)
{
    for (const bool click : {false, true}) {
        FreshStart run;
        run.services.dataFiles.files["RIVO.DAT"] = Classes() + AlbumEntry + GameEntry;
        run.dataDisc("GAME", 42);
        if (click) {
            const QPointF at = MainLabel(run.window, "Label5")->rect().center();
            // The release alone is posted, because that is the event the label acts on. It waits
            // in the queue until the start-up lets events through, so it arrives in the middle of
            // the sequence.
            QCoreApplication::postEvent(MainLabel(run.window, "Label5"), new QMouseEvent(QEvent::MouseButtonRelease, at, MainLabel(run.window, "Label5")->mapToGlobal(at),
                                                                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        } else {
            run.services.modifiers.held = ModifierState::Ctrl;
        }

        EXPECT_EQ(run.start(), StartupOutcome::EditorOpened) << click;
        // "Album" is record 10 and "Game Disc" record 11. The editor must be opened with the found
        // record already set in the shared state.
        EXPECT_EQ(run.opened, (std::vector<EditorOpening>{{true, 11}})) << click;
        EXPECT_TRUE(run.tips.requests.empty()) << click;
        EXPECT_TRUE(run.services.launcher.launches.empty()) << click;
        EXPECT_EQ(MainLabel(run.window, "Label5")->palette().color(QPalette::WindowText), QColor(255, 255, 255)) << click;
    }
}

// The start-up reads the modifiers three times, and a key seen at one pause still counts at the
// end even if it is up again by the next.
TEST_F(MainWindowTest, ModifiersCountAtThreePausesAndCtrlWinsOverShift)
{
    // Modifiers held at each pause in turn, with what the start-up had done
    // by then.
    class PausedModifiers : public ModifierState {
    public:
        std::vector<int> held;
        std::function<void()> atPause;
        // Each call counts as one pause. atPause runs first, so it records the state as the
        // start-up left it, and pauses beyond the end of held read as no key.
        int current() override
        {
            atPause();
            const std::size_t pause = reads++;
            return pause < held.size() ? held[pause] : 0;
        }
        std::size_t reads = 0;
    };
    // What the start-up has reached by a pause: the folder located, the records counted and the
    // title shown.
    struct Pause {
        std::string StartDir;
        int RecCount;
        QString Label1;
        bool operator==(const Pause&) const = default;
    };
    struct Case {
        const char* what;
        std::vector<int> held;
        StartupOutcome outcome;
        int editors;
        int launches;
    };
    const int S = ModifierState::Shift;
    const int C = ModifierState::Ctrl;
    // A key held only at the last pause is enough to stop the launch. The two mixed cases hold the
    // same keys in opposite order and both open the editor, so Ctrl wins by rank and not by coming
    // last.
    const Case cases[] = {
        {"none", {}, StartupOutcome::EndProgram, 0, 1},
        {"Ctrl at the last pause", {0, 0, C}, StartupOutcome::EditorOpened, 1, 0},
        {"Shift at the last pause", {0, 0, S}, StartupOutcome::TitleShown, 0, 0},
        {"Shift, then Ctrl", {S, C}, StartupOutcome::EditorOpened, 1, 0},
        {"Ctrl, then Shift", {C, S}, StartupOutcome::EditorOpened, 1, 0},
    };
    for (const Case& c : cases) {
        FreshStart run;
        run.services.fileSystem.current = "/start";
        run.services.dataFiles.files["RIVO.DAT"] = Classes() + GameEntry;
        run.dataDisc("GAME", 42);
        PausedModifiers modifiers;
        modifiers.held = c.held;
        std::vector<Pause> pauses;
        modifiers.atPause = [&] {
            EXPECT_TRUE(run.window.isVisible());
            pauses.push_back({run.state.StartDir, run.state.RecCount(), MainLabel(run.window, "Label1")->text()});
        };
        // Replaces the fake's fixed modifiers before the start, so that the first pause already
        // goes through this object.
        run.services.services.modifiers = &modifiers;

        EXPECT_EQ(run.start(), c.outcome) << c.what;
        // The first pause comes before the folder is located, the second after the database is
        // read (nine classes and one entry make 10) but before the title, the third with the title
        // up. The list is the same in every case, so a key seen early does not cut the pauses
        // short.
        EXPECT_EQ(pauses, (std::vector<Pause>{{"", 0, ""}, {"/start", 10, ""}, {"/start", 10, "Game Disc"}})) << c.what;
        EXPECT_EQ(static_cast<int>(run.opened.size()), c.editors) << c.what;
        if (!run.opened.empty()) {
            EXPECT_EQ(run.opened[0], (EditorOpening{true, 10})) << c.what;
        }
        EXPECT_EQ(static_cast<int>(run.services.launcher.launches.size()), c.launches) << c.what;
        EXPECT_TRUE(run.tips.requests.empty()) << c.what;
    }
}

// With Shift held a click on the label means the end and not the editor. The posted click arrives
// at the first pause, and the sequence must notice there that the program has ended and go no
// further.
TEST_F(MainWindowTest, ShiftHeldAndTheLabelClickedEndsAtTheClick)
{
    database(Classes() + GameEntry);
    dataDisc("GAME", 42);
    fakes.modifiers.held = ModifierState::Shift;
    postLabel5Click();

    EXPECT_EQ(start(), StartupOutcome::EndProgram);
    // The click has already called endProgram, and the outcome says the same to the caller. The
    // count of 1 shows that the sequence does not call it a second time.
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(state.StartDir.empty()) << "nothing after the first pause runs";
    EXPECT_TRUE(fakes.launcher.launches.empty());
    EXPECT_TRUE(editorOpenings.empty());
}

// Shift keeps only a known disc's title up. An unknown disc has no title to show, so the question
// whether to add it is asked all the same, and the answer chooses between the editor and the end.
TEST_F(MainWindowTest, UnknownDiscAsksTipFourEvenWithShift)
{
    struct Case {
        int answer;
        StartupOutcome outcome;
        int editors;
        int destroys;
    };
    for (const Case& c : {Case{TipPrompt::Ok, StartupOutcome::EditorOpened, 1, 0},
                          Case{TipPrompt::Cancel, StartupOutcome::EndProgram, 0, 1}}) {
        FreshStart run;
        run.services.dataFiles.files["RIVO.DAT"] = Classes() + GameEntry;
        run.dataDisc("NEW", 7);
        run.services.modifiers.held = ModifierState::Shift;
        run.tips.answers = {c.answer};

        EXPECT_EQ(run.start(), c.outcome);
        EXPECT_EQ(run.tips.requests, (std::vector<ScriptedTips::Request>{{4, TipMode::OkCancel}}));
        EXPECT_EQ(static_cast<int>(run.opened.size()), c.editors);
        if (!run.opened.empty()) {
            // The nine classes and one entry fill records 1 to 10, so the editor opens with CurRec
            // at 11, the first number after them, and with DiscFound false.
            EXPECT_EQ(run.opened[0], (EditorOpening{false, 11}));
        }
        // The tips are destroyed when the program ends, so Cancel counts one and opening the
        // editor none.
        EXPECT_EQ(run.tips.destroys, c.destroys);
        EXPECT_EQ(MainLabel(run.window, "Label1")->text(), "");
        EXPECT_TRUE(run.services.launcher.launches.empty());
    }
}

// Without an identity there is nothing to look up or to add, so even Ctrl does not open the editor
// and no tip is asked. The title line alone says why.
TEST_F(MainWindowTest, DiscWithoutIdentityEndsWithoutAsking)
{
    database(Classes() + GameEntry);
    state.Argument = "E:";   // the root E::\ belongs to no drive
    fakes.modifiers.held = ModifierState::Ctrl;

    EXPECT_EQ(start(), StartupOutcome::EndProgram);
    EXPECT_EQ(MainLabel(window, "Label1")->text(), "Not Able to ID Disk");
    EXPECT_TRUE(tips.requests.empty());
    EXPECT_TRUE(editorOpenings.empty());
    EXPECT_TRUE(fakes.launcher.launches.empty());
}

// Here missingDrive holds the reason, so besides the title line the user gets a notice and the
// exit status becomes 1.
TEST_F(MainWindowTest, AnArgumentThatNamesNoDriveIsToldAfterTheTitleSaysSo)
{
    database(Classes() + GameEntry);
    state.Argument = "Z";
    program.missingDrive = "drive Z: does not exist";

    testing::internal::CaptureStderr();
    EXPECT_EQ(start(), StartupOutcome::EndProgram);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "rivo: drive Z: does not exist\n");
    EXPECT_EQ(MainLabel(window, "Label1")->text(), "Not Able to ID Disk");
    EXPECT_EQ(fakes.failureNotice.told, std::vector<std::string>{"drive Z: does not exist"});
    EXPECT_TRUE(fakes.launcher.launches.empty());
    EXPECT_EQ(program.exitStatus, 1);
}

// An empty argument with no tracks to read leads to tip 2. Each Retry opens the device again, and
// Cancel ends the program.
TEST_F(MainWindowTest, UnreadableAudioDiscOffersRetry)
{
    database(Classes() + AlbumEntry);
    state.Argument = "";
    tips.answers = {TipPrompt::Retry, TipPrompt::Retry};
    int asked = 0;
    // The disc is put in before the second Retry.
    tips.onShow = [&](int) {
        // onShow runs before the scripted answer is returned, so the tracks are there when the
        // second Retry reads the disc. The first Retry still finds none.
        if (++asked == 2)
            fakes.cdAudio.tracks = {{2, 1000}, {1002, 500}};
    };

    EXPECT_EQ(start(), StartupOutcome::EndProgram);
    EXPECT_EQ(tips.requests, (std::vector<ScriptedTips::Request>{{2, TipMode::RetryCancel}, {2, TipMode::RetryCancel}}));
    // The device is opened once at the start and once for each of the two retries. Only the third
    // try finds tracks, so there is one play.
    EXPECT_EQ(fakes.cdAudio.commands, (std::vector<std::string>{"open", "open", "open", "play", "close"}));
    EXPECT_EQ(MainLabel(window, "Label1")->text(), "Album");
    EXPECT_EQ(fakes.launcher.launches.size(), 1u);

    SharedState fresh;
    FakeServices services;
    ScriptedTips scripted;
    Program other{fresh, services.services, scripted};
    TitleWindow shown(other);
    services.dataFiles.files["RIVO.DAT"] = Classes() + AlbumEntry;
    scripted.answers = {TipPrompt::Cancel};
    EXPECT_EQ(StartupSequence(other, shown), StartupOutcome::EndProgram);
    EXPECT_EQ(services.cdAudio.commands, std::vector<std::string>{"open"});
    EXPECT_TRUE(services.dataFiles.writes.empty());
    // Ending keeps the choices made in the question just answered.
    EXPECT_EQ(scripted.destroys, 1);
}

// Record 1's label field holds the default drive. While it is empty, the start-up asks tip 6 and
// then for a letter, stores the answer and carries on with the same disc.
TEST_F(MainWindowTest, NoDefaultDriveAsksTipSixThenTheDrive)
{
    struct Case {
        int tipAnswer;
        std::string driveAnswer;   // "-": the prompt is not reached
        std::string stored;
        StartupOutcome outcome;
    };
    // Only the first letter of an answer counts and ":\" is added to it, so "g", "g:\" and "games"
    // are all stored as "g:\". An empty answer stores nothing, but the start-up still goes on.
    const Case cases[] = {
        {TipPrompt::Cancel, "-", "", StartupOutcome::EndProgram},
        {TipPrompt::Ok, "g", "g:\\", StartupOutcome::EndProgram},
        {TipPrompt::Ok, "g:\\", "g:\\", StartupOutcome::EndProgram},
        {TipPrompt::Ok, "games", "g:\\", StartupOutcome::EndProgram},
        {TipPrompt::Ok, "", "", StartupOutcome::EndProgram},
    };
    for (const Case& c : cases) {
        SharedState fresh;
        FakeServices services;
        ScriptedTips scripted;
        Program other{fresh, services.services, scripted};
        TitleWindow shown(other);
        services.dataFiles.files["RIVO.DAT"] = Classes("") + Line(0, 0, "Game Disc", "G:\\RUN.EXE", "", "", "GAME", " 42");
        // A decoy: if the prompt took its suggestion from the CD-ROM drives, it would offer F
        // instead of the run's letter E.
        services.diskSpace.makeCdrom('F');
        fresh.Argument = "E";
        services.fileSystem.roots["E:\\"] = {"GAME", std::vector<std::pair<std::string, std::int64_t>>{{"A", 42}}};
        scripted.answers = {c.tipAnswer};
        if (c.driveAnswer != "-")
            services.dialogs.inputAnswers = {c.driveAnswer};

        EXPECT_EQ(StartupSequence(other, shown), c.outcome) << c.driveAnswer;
        EXPECT_EQ(scripted.requests, (std::vector<ScriptedTips::Request>{{6, TipMode::OkCancel}})) << c.driveAnswer;
        // Cancelling the tip ends the start-up before the prompt, so there is no input to look at
        // and the remaining checks are skipped.
        if (c.driveAnswer == "-") {
            EXPECT_TRUE(services.dialogs.inputs.empty());
            EXPECT_TRUE(services.dataFiles.writes.empty());
            EXPECT_TRUE(services.launcher.launches.empty());
            continue;
        }
        ASSERT_EQ(services.dialogs.inputs.size(), 1u);
        EXPECT_EQ(services.dialogs.inputs[0].prompt, "Enter letter of default CD-ROM Drive");
        // The run's own drive, not the CD-ROM drive F: the disc the user has.
        EXPECT_EQ(services.dialogs.inputs[0].defaultAnswer, "E");
        EXPECT_EQ(fresh.DiscTable[1].VolLabel, c.stored) << c.driveAnswer;
        EXPECT_EQ(services.dataFiles.writes, std::vector<std::string>{"RIVO.DAT"}) << c.driveAnswer;
        // Label and size are the last two fields of a line, so the stored drive is looked for
        // together with the empty size and the line end after it.
        EXPECT_NE(services.dataFiles.get("RIVO.DAT").find("\"" + c.stored + "\",\"\"\r\n"), std::string::npos);
        // The sequence goes on: the known disc is launched, from the new drive letter on.
        ASSERT_EQ(services.launcher.launches.size(), 1u);
        // With "g:\" stored, "G:\RUN.EXE" counts as being on the default drive and gets the run's
        // letter E. With nothing stored there is no drive to replace, and the command stays as it
        // is.
        EXPECT_EQ(services.launcher.launches[0].commandLine, c.stored.empty() ? "G:\\RUN.EXE" : "E:\\RUN.EXE") << c.driveAnswer;
    }
}

// With runDriveIsImageOrFolder set, the run's letter is stored as the default drive without tip 6
// or the prompt.
TEST_F(MainWindowTest, AnImageOrFolderRunTakesItsLetterAsTheDefaultDriveUnasked)
{
    SharedState fresh;
    FakeServices services;
    ScriptedTips scripted;
    Program other{fresh, services.services, scripted};
    other.runDriveIsImageOrFolder = true;
    TitleWindow shown(other);
    services.dataFiles.files["RIVO.DAT"] = Classes("") + Line(0, 0, "Game Disc", "G:\\RUN.EXE", "", "", "GAME", " 42");
    services.diskSpace.makeCdrom('F');
    fresh.Argument = "E";
    services.fileSystem.roots["E:\\"] = {"GAME", std::vector<std::pair<std::string, std::int64_t>>{{"A", 42}}};

    EXPECT_EQ(StartupSequence(other, shown), StartupOutcome::EndProgram);
    EXPECT_TRUE(scripted.requests.empty()) << "no tip 6";
    EXPECT_TRUE(services.dialogs.inputs.empty());
    EXPECT_EQ(fresh.DiscTable[1].VolLabel, "E:\\");
    EXPECT_NE(services.dataFiles.get("RIVO.DAT").find("\"E:\\\",\"\"\r\n"), std::string::npos);
    ASSERT_EQ(services.launcher.launches.size(), 1u);
    // The default drive is now E:, so "G:\RUN.EXE" is not on it and keeps its letter.
    EXPECT_EQ(services.launcher.launches[0].commandLine, "G:\\RUN.EXE") << "the sequence goes on";
}

// An answer RIVO.DAT cannot store is told as the start-up's failures are
// (a notification where the session has a service, not a box that waits),
// and the start-up goes on with it for this run.
TEST_F(MainWindowTest, ADefaultDriveThatCannotBeStoredIsToldAndTheStartupGoesOn)
{
    // Kept aside so that the file can be compared with it afterwards: a refused answer must leave
    // RIVO.DAT exactly as it was.
    const std::string database = Classes("") + Line(0, 0, "Game Disc", "G:\\RUN.EXE", "", "", "GAME", " 42");
    fakes.dataFiles.files["RIVO.DAT"] = database;
    state.Argument = "E";
    fakes.fileSystem.roots["E:\\"] = {"GAME", std::vector<std::pair<std::string, std::int64_t>>{{"A", 42}}};
    tips.answers = {TipPrompt::Ok};
    // The answer is a single double quote, the character that encloses texts in RIVO.DAT, so it
    // cannot be stored inside one.
    fakes.dialogs.inputAnswers = {"\""};

    EXPECT_EQ(start(), StartupOutcome::EndProgram);
    ASSERT_EQ(fakes.failureNotice.told.size(), 1u);
    EXPECT_NE(fakes.failureNotice.told[0].find("double quote"), std::string::npos) << fakes.failureNotice.told[0];
    EXPECT_TRUE(fakes.dialogs.errors.empty());
    EXPECT_EQ(fakes.dataFiles.get("RIVO.DAT"), database);
    ASSERT_EQ(fakes.launcher.launches.size(), 1u);
    // The launch worked, so the refused answer is told but does not spoil the exit status.
    EXPECT_EQ(program.exitStatus, 0);
}

// Without RIVO.DAT the records come from installedDefaultDatabase: nine classes, no default drive
// and no entries. Both questions therefore come up, first tip 6 for the drive and then tip 4 for
// the unknown disc.
TEST_F(MainWindowTest, MissingDatabaseStartsFromTheInstalledOne)
{
    dataDisc("GAME", 42);
    // The answers are used in the order of the questions: Ok to tip 6 leads to the drive prompt,
    // and Cancel to tip 4 ends the start-up.
    tips.answers = {TipPrompt::Ok, TipPrompt::Cancel};
    fakes.dialogs.inputAnswers = {"E"};

    EXPECT_EQ(start(), StartupOutcome::EndProgram);
    EXPECT_EQ(tips.requests, (std::vector<ScriptedTips::Request>{{6, TipMode::OkCancel}, {4, TipMode::OkCancel}}));
    EXPECT_EQ(state.DiscTable[1].Title, "Installed audio");
    EXPECT_EQ(state.RecCount(), 9);
    EXPECT_EQ(state.CurRec, 10);
    const std::string written = fakes.dataFiles.get("RIVO.DAT");
    // The installed records are written to RIVO.DAT together with the answer, which "E" turns into
    // "E:\" in the first record's label field.
    EXPECT_EQ(written.substr(0, written.find("\r\n")), "0,0,\"Installed audio\",\"\",\"\",\"\",\"E:\\\",\"\"");
    EXPECT_EQ(tips.destroys, 1);
}

// A database that is there but cannot be read must not be taken for a missing one, or the
// installed records would be put in its place.
TEST_F(MainWindowTest, UnreadableDatabaseIsReportedAndNothingIsWritten)
{
    TempDir folder;
    // A directory under the database's name exists but cannot be read as a file. Its lower-case
    // name also shows that the file is looked up without regard to case.
    std::filesystem::create_directory(folder.path() / "rivo.dat");
    state.StartDir = folder.str();
    fakes.fileSystem.current = folder.str();
    LinuxDataFiles files(state.StartDir);
    fakes.services.dataFiles = &files;
    dataDisc("GAME", 42);

    EXPECT_EQ(start(), StartupOutcome::EndProgram);
    ASSERT_EQ(fakes.failureNotice.told.size(), 1u);
    EXPECT_NE(fakes.failureNotice.told[0].find("rivo.dat"), std::string::npos) << fakes.failureNotice.told[0];
    EXPECT_EQ(program.exitStatus, 1);
    EXPECT_TRUE(tips.requests.empty());
    EXPECT_TRUE(fakes.dialogs.inputs.empty());
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "rivo.dat"));
    // Neither the directory nor a new file beside it may show that the start-up tried to write.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "RIVO.DAT"));
}

// The start-up reports the folder through startDirLocated, and the data files follow it. The
// report must come before the first read, or the entry would not be found.
TEST_F(MainWindowTest, DataFilesMadeBeforeTheFolderIsLocatedReadTheLocatedFolder)
{
    TempDir folder;
    // The stream is a temporary, so the file is closed at the end of this statement and complete
    // on disk before the start-up reads it.
    std::ofstream(folder.path() / "RIVO.DAT", std::ios::binary) << Classes() + GameEntry;
    fakes.fileSystem.current = folder.str();
    LinuxDataFiles files;   // made before the start-up knows the folder, as the desktop's are
    fakes.services.dataFiles = &files;
    std::vector<std::string> located;
    program.startDirLocated = [&](const std::string& startDir) {
        located.push_back(startDir);
        files.useFolder(startDir);
    };
    dataDisc("GAME", 42);

    EXPECT_EQ(start(), StartupOutcome::EndProgram);
    EXPECT_EQ(located, std::vector<std::string>{folder.str()});
    ASSERT_EQ(fakes.launcher.launches.size(), 1u) << "the entry in the located folder was found";
    EXPECT_EQ(fakes.launcher.launches[0].commandLine, "E:\\GAMES\\RUN.EXE /W");
}

// An error in locating the folder ends the start-up before StartDir is set. With no folder there
// is no database to read, so neither the disc nor a missing default drive leads to a question.
TEST_F(MainWindowTest, DataFolderThatCannotBeUsedIsToldAndNothingIsReadOrWritten)
{
    database(Classes() + GameEntry);
    dataDisc("GAME", 42);
    fakes.dataFolder.error = "RIVO_HOME names /nowhere, which does not exist.";

    EXPECT_EQ(start(), StartupOutcome::EndProgram);
    EXPECT_EQ(fakes.failureNotice.told, std::vector<std::string>{"RIVO_HOME names /nowhere, which does not exist."});
    EXPECT_EQ(program.exitStatus, 1);
    EXPECT_EQ(state.StartDir, "");
    EXPECT_EQ(state.RecCount(), 0) << "the database is not read";
    EXPECT_TRUE(fakes.launcher.launches.empty());
    EXPECT_TRUE(fakes.dataFiles.writes.empty());
    EXPECT_TRUE(tips.requests.empty());
}
