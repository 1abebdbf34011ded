// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's proposals for a disc no entry names, read from real disc
// images and folders: what fills the fields, the class, the note, what a
// save stores, and that nothing on the disc runs.
#include "EditorFixture.h"

#include "core/DiscAction.h"
#include "support/DiscFixtures.h"
#include "platform/linux/LinuxCdAudioDevice.h"
#include "platform/linux/LinuxDiscSets.h"
#include "platform/linux/LinuxFileSystem.h"

#include <QAccessible>
#include <QLabel>

#include <sys/stat.h>

using namespace rivo;

namespace fs = std::filesystem;

namespace {

// Opens the editor on discs made for the test, as ISO images, plain folders or an audio cue sheet,
// and checks what it proposes when no entry names the disc. The real Linux file system, and where
// needed the real audio device and disc sets, replace the fakes through raw pointers in the
// services, while the fixture owns the objects. A test describes drive E first, then loads the
// data file, then opens the editor, since the proposals are made on opening. The note tells which
// source was used, and saving shows what is stored.
class EditorProposalsTest : public EditorTest {
protected:
    TempDir disc;
    // Declared before the objects built from it, so it is destroyed after them.
    DriveTable drives;
    std::unique_ptr<LinuxFileSystem> realFileSystem;
    std::unique_ptr<LinuxCdAudioDevice> realCdAudio;

    // Drive E as the real file system sees it, the program started with "E".
    void driveE(Drive drive)
    {
        // The drive is added before the file system is built from the table. Adding does not
        // replace an earlier E, so a test that calls this repeatedly must empty the table first.
        drives.add(std::move(drive));
        realFileSystem = std::make_unique<LinuxFileSystem>(drives);
        fakes.services.fileSystem = realFileSystem.get();
        state.Argument = "E";
        // A zero id makes this a data disc; the audio test sets a nonzero one instead.
        state.Disc.AudioId = 0;
    }

    // Drive E holding a disc image whose set the real folder shows.
    void laterDisc(const fs::path& image)
    {
        driveE({'E', "", image.string()});
        realSets = std::make_unique<LinuxDiscSets>(drives);
        fakes.services.discSets = realSets.get();
    }

    std::unique_ptr<LinuxDiscSets> realSets;

    // Disc 2 of a set in drive E, whose disc 1 has an entry: the proposals
    // are disc 1's, the title numbered as disc 2.
    void expectDisc1sEntryProposed(const std::vector<std::string>& images, const std::string& playlist)
    {
        TempDir shelf;
        // The files differ in size, 1 and 2 bytes, as the labels differ too. The entry loaded
        // below has label SAGA_1 and size 1, so it matches disc 1 and not the disc in the drive.
        shelf.write("one/RUN.TXT", "1");
        shelf.write("two/RUN.TXT", "22");
        MakeIsoImage(shelf.path() / "one", "SAGA_1", shelf.path() / images[0]);
        const fs::path second = MakeIsoImage(shelf.path() / "two", "SAGA_2", shelf.path() / images[1]);
        if (!playlist.empty())
            shelf.write("saga.m3u", playlist);
        // Drive E gets the second image alone. Disc 1 is reached through the set that the folder
        // shows, not through a drive.
        laterDisc(second);
        loadFile(ShippedClasses() + Line(0, 2, "Saga", "E:\\SAGA.EXE /cd", "E:\\SETUP.EXE", "E:\\", "SAGA_1", " 1"));
        open();

        // The title gains the number of the disc in the drive, while commands, folder and class
        // are taken over from disc 1 unchanged.
        EXPECT_EQ(field(2), "Saga Disc 2");
        EXPECT_EQ(field(3), "E:\\SAGA.EXE /cd");
        EXPECT_EQ(field(4), "E:\\");
        EXPECT_EQ(field(7), "E:\\SETUP.EXE");
        EXPECT_EQ(classes()->currentText(), "Wine program");
        EXPECT_EQ(note(), QString::fromStdString("Proposed from the entry of disc 1 of this set (" + images[0] +
                                                      "); nothing was run."));
    }

    [[nodiscard]] QString note() const
    {
        // A missing label and a hidden one both give an empty string, so comparing with "" means
        // that no note is shown. The accessible name is read because it carries the plain text.
        const auto* label = editor->findChild<QLabel*>("ProposalNote");
        return label && label->isVisible() ? label->accessibleName() : QString();
    }
};

TEST_F(EditorProposalsTest, UnknownDiscImageFillsTheEmptyFieldsAndASaveStoresThem)
{
    // The names differ in case from the files on purpose: "setup\\setup.exe" must be proposed as
    // "Setup\\SETUP.EXE", as stored on the disc. The open line gives the command, its folder gives
    // field 4, and the shell command gives field 7.
    disc.write("disc/AUTORUN.INF", "[AutoRun]\r\nopen=setup\\setup.exe /auto\r\nicon=setup\\setup.exe,0\r\n"
                                   "shell\\play=&Play the game\r\nshell\\play\\command=Player\\Play.exe -full\r\n");
    disc.write("disc/Setup/SETUP.EXE", std::string(100, 's'));
    disc.write("disc/Player/Play.exe", std::string(50, 'p'));
    const fs::path image = MakeIsoImage(disc.path() / "disc", "MYGAME_D1", disc.path() / "disc.iso", "-J");
    driveE({'E', "", image.string()});
    loadFile(ShippedClasses());
    open();

    EXPECT_EQ(field(2), "Mygame D1") << "the Joliet label only repeats the volume label";
    EXPECT_EQ(field(3), "E:\\Setup\\SETUP.EXE /auto");
    EXPECT_EQ(field(4), "E:\\Setup");
    EXPECT_EQ(field(7), "E:\\Player\\Play.exe -full");
    EXPECT_EQ(classes()->currentText(), "Wine program");
    EXPECT_EQ(label(4), "Cmd Opts:");
    EXPECT_EQ(note(), "Proposed from the disc's autorun.inf and volume label; nothing was run.");
    // A screen reader's description of it is the same plain text.
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(editor->findChild<QLabel*>("ProposalNote"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->text(QAccessible::Description), note());

    // What the user changes before saving is what is stored.
    text(2)->selectAll();
    QTest::keyClicks(text(2), "My Game");
    click(3);
    ASSERT_EQ(ended, 1);
    // The size stored for this disc is that of AUTORUN.INF, with a leading blank. Taking it from
    // the file keeps the check right if the text above changes.
    const std::string size = " " + std::to_string(fs::file_size(disc.path() / "disc/AUTORUN.INF"));
    EXPECT_EQ(datFile(), ShippedClasses() + Line(0, 2, "My Game", "E:\\Setup\\SETUP.EXE /auto", "E:\\Player\\Play.exe -full",
                                              "E:\\Setup", "MYGAME_D1", size));
}

TEST_F(EditorProposalsTest, ProposalsStartTheProgramWindowsWouldStart)
{
    // The document class at record 5, the shipped ones' names on other records: it is found by its command.
    std::string table = Line(0, 0, "Audio CD", "xdg-open cdda://", "vlc cdda://", "", "D:\\", "");
    // Records 3 and 4 stay empty, so looking for the document class at a fixed shipped position
    // would find nothing. Its command, "wine start", is what identifies record 5.
    table += Line(0, 0, "Wine program", "wine", "wine") + Line(0, 0, "") + Line(0, 0, "");
    table += Line(0, 0, "Open with Wine", "wine start", "wine start");
    // Fills up the class records to nine, so that the first entry saved becomes record 10.
    for (int record = 6; record <= 9; ++record)
        table += Line(0, 0, "");
    struct Case {
        const char* what;
        std::string autorun, file, command, className, leftOut;
    };
    const Case cases[] = {
        {"a folder with a blank", "open=\"Setup Files\\Setup.exe\" /lang en", "Setup Files/Setup.exe",
         "E:\\Setup Files\\Setup.exe /lang en", "Wine program", ""},
        {"shellexecute of a document", "shellexecute=index.htm", "INDEX.HTM", "E:\\INDEX.HTM", "Open with Wine", ""},
        {"a program without extension", "open=SETUP", "SETUP.EXE", "E:\\SETUP.EXE", "Wine program", ""},
        {"a quoted argument with a blank", "open=setup.exe /dir \"C:\\Program Files\\Demo\"", "SETUP.EXE",
         "E:\\SETUP.EXE /dir", "Wine program",
         " Left out the argument \"C:\\Program Files\\Demo\": its blanks would split it without its quotes, which a field "
         "cannot hold."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir folder;
        folder.write("autorun.inf", "[autorun]\r\n" + c.autorun + "\r\n");
        folder.write(c.file, "MZ");
        // Each round has its own folder as drive E. Without a fresh table the new drive would be
        // added beside the one from the round before.
        drives = DriveTable();
        driveE({'E', folder.str(), ""});
        loadFile(table);
        open();
        EXPECT_EQ(field(3), c.command);
        EXPECT_EQ(classes()->currentText().toStdString(), c.className);
        EXPECT_EQ(note().toStdString(), "Proposed from the disc's autorun.inf; nothing was run." + c.leftOut) << "a folder has no label";
        // Just the first case has a blank in its file name and goes on. There the field holds
        // "E:\\Setup Files\\Setup.exe /lang en" without quotes, so where the program ends is no
        // longer visible in the text.
        if (c.file.find(' ') == std::string::npos)
            continue;
        // Saved and started, the class program gets the program as one argument.
        click(3);
        // A fresh state read back from the file makes sure that the plan rests on what was saved
        // and not on what the editor still holds.
        SharedState saved;
        saved.DiscTable = ParseDatabase(datFile());
        saved.CurRec = FirstDiscEntry;
        saved.Disc.DrivePath = "E:\\";
        // The planner asks this whether a path exists on the disc. "E:\\Setup" does not and
        // "E:\\Setup Files\\Setup.exe" does, which settles where the quotes go and leaves "/lang
        // en" as separate arguments.
        const DiscAction action = PlanDiscAction(saved, [this](char letter, const std::vector<std::string>& components) {
            return realFileSystem->storedPathOnDisc(std::string(1, letter) + ":\\", components).has_value();
        });
        EXPECT_EQ(action.commandLine, "wine \"E:\\Setup Files\\Setup.exe\" /lang en");
    }
}

TEST_F(EditorProposalsTest, NothingOnTheDiscRunsWhenTheEditorOpens)
{
    // A program that would leave a mark if anything started it.
    const fs::path mark = disc.path() / "ran";
    // Both ways to a proposal are covered, the open line and the shell command, each naming a
    // script that really exists.
    disc.write("disc/autorun.inf", "[autorun]\nopen=run.sh\nshell\\install\\command=install.sh\n");
    for (const char* name : {"disc/RUN.SH", "disc/INSTALL.SH"}) {
        disc.write(name, "#!/bin/sh\ntouch " + ShellQuoted(mark.string()) + "\n");
        // The scripts need the execute permission, or an attempt to start one would fail and leave
        // no mark, and the test would pass for the wrong reason.
        fs::permissions(disc.path() / name, fs::perms::owner_all);
    }
    driveE({'E', (disc.path() / "disc").string(), ""});
    loadFile(ShippedClasses());
    open();

    EXPECT_EQ(field(3), "E:\\RUN.SH");
    EXPECT_EQ(field(4), "E:\\");
    EXPECT_EQ(field(7), "E:\\INSTALL.SH");
    EXPECT_EQ(classes()->currentText(), "CD-ROM") << "not a Windows program";
    // A process started in the background needs a moment to leave its mark. The launcher is
    // checked as well, since a start through the fake would not touch the file.
    QTest::qWait(100);
    EXPECT_FALSE(fs::exists(mark));
    EXPECT_TRUE(fakes.launcher.launches.empty());
    EXPECT_TRUE(fakes.dialogs.messages.empty());
}

TEST_F(EditorProposalsTest, KnownDiscAndTypedFieldsKeepTheirText)
{
    disc.write("disc/autorun.inf", "[autorun]\nopen=run.exe\nlabel=Proposed\n");
    disc.write("disc/RUN.EXE", "x");
    driveE({'E', (disc.path() / "disc").string(), ""});
    // The entry's title is empty although the disc offers the label "Proposed". A known disc gets
    // no proposals at all, so even an empty field stays empty.
    loadFile(ShippedClasses() + Line(0, 0, "", "own.sh", "", "", "", " 1"));
    found(10);
    open();
    EXPECT_EQ(field(2), "");
    EXPECT_EQ(field(3), "own.sh");
    EXPECT_EQ(note(), "");
}

TEST_F(EditorProposalsTest, AudioDiscTakesItsCdTextTitle)
{
    const fs::path sheet = MakeAudioCue(disc.path(), "album", 75 * 60, {{0, 0}, {75 * 30, 0}});
    // The title is put before everything else in the sheet, where it names the album; after a
    // TRACK line it would name that track.
    disc.write("album.cue", "TITLE \"Songs of the Sea\"\n" + disc.read("album.cue"));
    drives.add({'E', "", sheet.string()});
    realFileSystem = std::make_unique<LinuxFileSystem>(drives);
    realCdAudio = std::make_unique<LinuxCdAudioDevice>(drives);
    fakes.services.fileSystem = realFileSystem.get();
    fakes.services.cdAudio = realCdAudio.get();
    loadFile(ShippedClasses());
    // Set by hand because driveE() is not used here: it would reset the id to zero and does not
    // supply the audio device that this test needs.
    state.Disc.AudioId = 1234;
    open();

    EXPECT_EQ(classes()->currentText(), "Audio CD");
    EXPECT_EQ(field(2), "Songs of the Sea");
    // An audio disc gets a title and a class but no command of its own.
    EXPECT_EQ(field(3), "");
    EXPECT_EQ(note(), "Proposed from the disc's CD-TEXT album title; nothing was run.");
}

TEST_F(EditorProposalsTest, ALaterDiscOfANumberedSetTakesDisc1sEntry)
{
    // No playlist is written, so the numbers in the two file names are all that ties the discs
    // together.
    expectDisc1sEntryProposed({"Saga (Disc 1).iso", "Saga (Disc 2).iso"}, "");
}

TEST_F(EditorProposalsTest, ALaterDiscOfAPlaylistTakesDisc1sEntry)
{
    // These names carry no number. The order in the playlist makes finale.iso disc 2, and the
    // comment line before the images must not be counted.
    expectDisc1sEntryProposed({"intro.iso", "finale.iso"}, "# Saga\nintro.iso\nfinale.iso\n");
}

} // namespace
