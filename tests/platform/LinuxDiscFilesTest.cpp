// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks what the editor reads of a disc to propose its entry, from ISO
// images made with xorriso (with and without Joliet and Rock Ridge) and from
// folder drives: root files' bytes, paths spelled as the Find dialogs store
// them, the Joliet label; Wine's label file of a folder drive; an audio
// image's CD-TEXT title.
#include "core/database/DiscIdentity.h"
#include "core/EntryProposal.h"
#include "support/DiscFixtures.h"
#include "disc/AlbumTitle.h"
#include "platform/linux/LinuxCdAudioDevice.h"
#include "platform/linux/LinuxFileSystem.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace rivo;

namespace fs = std::filesystem;

namespace {

const std::string Autorun = "[autorun]\r\nopen=setup\\setup.exe /auto\r\nshell\\play\\command=Player\\Play.exe\r\n";

// A published disc's shape: autorun.inf, an installer in a folder, a player
// beside it, a readme.
fs::path MakeGameFolder(const TempDir& dir, const std::string& name)
{
    dir.write(name + "/AUTORUN.INF", Autorun);
    dir.write(name + "/Setup/SETUP.EXE", std::string(100, 's'));
    dir.write(name + "/Player/Play.exe", std::string(50, 'p'));
    dir.write(name + "/README.TXT", std::string(10, 'r'));
    return dir.path() / name;
}

// Writes a Joliet volume identifier of its own into the image's Joliet
// descriptor, as discs authored elsewhere carry one.
void SetJolietLabel(const fs::path& image, const std::string& label)
{
    std::fstream file(image, std::ios::in | std::ios::out | std::ios::binary);
    for (int block = 17; block < 32; ++block) {
        char descriptor[2048];
        file.seekg(block * 2048);
        file.read(descriptor, sizeof descriptor);
        if (descriptor[0] != 2)
            continue;
        std::string ucs2(32, '\0');
        for (std::size_t i = 0; i < 16; ++i)
            ucs2[2 * i + 1] = i < label.size() ? label[i] : ' ';
        file.seekp(block * 2048 + 40);
        file.write(ucs2.data(), 32);
        return;
    }
    FAIL() << "no Joliet descriptor";
}

EntryProposal ProposalFor(LinuxFileSystem& fileSystem)
{
    DataDiscFacts disc;
    disc.drive = 'E';
    disc.volumeLabel = fileSystem.volumeLabel("E:\\").value_or("");
    disc.jolietLabel = fileSystem.jolietLabel("E:\\");
    disc.autorunInf = fileSystem.readRootFile("E:\\", "autorun.inf", 64 * 1024);
    disc.rootFiles = fileSystem.rootFileNames("E:\\").value_or(std::vector<std::string>{});
    disc.storedPathOf = [&](const std::vector<std::string>& components) {
        return fileSystem.storedPathOnDisc("E:\\", components);
    };
    return ProposeDataEntry(disc);
}

} // namespace

TEST(LinuxDiscFiles, IsoImagesGiveFilesAsAMountNamesThem)
{
    struct Case {
        const char* options;
        std::string joliet;
        std::string setup;   // setup\setup.exe as stored
    };
    // Rock Ridge keeps the names as written, Joliet too; a plain ISO 9660
    // tree is shown in lower case by a Linux mount.
    const Case cases[] = {
        {"-J", "My Game Disc 1", "E:\\Setup\\SETUP.EXE"},
        {"", "", "E:\\Setup\\SETUP.EXE"},
        {"--norock -J", "My Game Disc 1", "E:\\Setup\\SETUP.EXE"},
        {"--norock", "", "E:\\setup\\setup.exe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        TempDir dir;
        const fs::path image = MakeIsoImage(MakeGameFolder(dir, "disc"), "MYGAME_D1", dir.path() / "disc.iso", c.options);
        if (!c.joliet.empty())
            SetJolietLabel(image, c.joliet);
        DriveTable drives;
        drives.add({'E', "", image.string()});
        LinuxFileSystem fileSystem(drives);

        EXPECT_EQ(fileSystem.jolietLabel("E:\\"), c.joliet);
        EXPECT_EQ(fileSystem.readRootFile("E:\\", "Autorun.Inf", 64 * 1024), Autorun);
        EXPECT_EQ(fileSystem.readRootFile("E:\\", "autorun.inf", 9), Autorun.substr(0, 9));
        EXPECT_EQ(fileSystem.storedPathOnDisc("E:\\", {"SETUP", "setup.exe"}), c.setup);
        EXPECT_FALSE(fileSystem.storedPathOnDisc("E:\\", {"Setup"})) << "a folder";
        EXPECT_FALSE(fileSystem.storedPathOnDisc("E:\\", {"setup", "absent.exe"}));
        EXPECT_FALSE(fileSystem.storedPathOnDisc("E:\\", {"README.TXT", "x"}));

        const EntryProposal proposal = ProposalFor(fileSystem);
        EXPECT_EQ(proposal.command, c.setup + " /auto");
        EXPECT_EQ(proposal.workDir, c.setup.substr(0, c.setup.rfind('\\')));
        EXPECT_EQ(proposal.title, c.joliet.empty() ? "Mygame D1" : c.joliet);
        EXPECT_TRUE(proposal.windowsProgram);
    }
}

TEST(LinuxDiscFiles, FolderDriveProposalsAreWhatFindStores)
{
    TempDir dir;
    const fs::path folder = MakeGameFolder(dir, "disc");
    DriveTable drives;
    drives.add({'E', folder.string(), ""});
    LinuxFileSystem fileSystem(drives);

    // The Find dialogs store the chosen file's native path through storedPath.
    EXPECT_EQ(fileSystem.storedPathOnDisc("E:\\", {"SETUP", "setup.exe"}),
              fileSystem.storedPath((folder / "Setup" / "SETUP.EXE").string()));
    EXPECT_EQ(fileSystem.storedPathOnDisc("E:\\", {"player", "PLAY.EXE"}),
              fileSystem.storedPath((folder / "Player" / "Play.exe").string()));
    const EntryProposal proposal = ProposalFor(fileSystem);
    EXPECT_EQ(proposal.command, fileSystem.storedPath((folder / "Setup" / "SETUP.EXE").string()) + " /auto");
    EXPECT_EQ(proposal.workDir, fileSystem.storedPath((folder / "Setup").string()));
    EXPECT_EQ(proposal.altCommand, fileSystem.storedPath((folder / "Player" / "Play.exe").string()));

    // The same files as an image (Rock Ridge, as a mount shows them) give the same proposal.
    const fs::path image = MakeIsoImage(folder, "MYGAME_D1", dir.path() / "disc.iso");
    DriveTable imageDrives;
    imageDrives.add({'E', "", image.string()});
    LinuxFileSystem imageFileSystem(imageDrives);
    EntryProposal fromImage = ProposalFor(imageFileSystem);
    EXPECT_EQ(fromImage.command, proposal.command);
    EXPECT_EQ(fromImage.workDir, proposal.workDir);
    EXPECT_EQ(fromImage.altCommand, proposal.altCommand);
}

TEST(LinuxDiscFiles, OnlyRegularFilesAreRead)
{
    TempDir dir;
    const fs::path folder = dir.path() / "disc";
    fs::create_directories(folder);
    ASSERT_EQ(mkfifo((folder / "autorun.inf").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", folder / "SETUP.EXE");
    DriveTable drives;
    drives.add({'E', folder.string(), ""});
    LinuxFileSystem fileSystem(drives);
    EXPECT_FALSE(fileSystem.readRootFile("E:\\", "autorun.inf", 64 * 1024)) << "a FIFO is not waited on";
    EXPECT_FALSE(fileSystem.readRootFile("E:\\", "setup.exe", 64 * 1024));
    EXPECT_FALSE(fileSystem.storedPathOnDisc("E:\\", {"SETUP.EXE"}));
    EXPECT_FALSE(fileSystem.storedPathOnDisc("E:\\", {"..", "disc", "autorun.inf"}));
    EXPECT_EQ(fileSystem.jolietLabel("E:\\"), "");
}

TEST(LinuxDiscFiles, FolderDriveWithWinesLabelIdentifiesAsItsImage)
{
    TempDir dir;
    const fs::path folder = MakeGameFolder(dir, "disc");
    const fs::path image = MakeIsoImage(folder, "MYGAME_D1", dir.path() / "disc.iso");
    dir.write("disc/.windows-label", "MYGAME_D1\nanything after the first line\n");
    dir.write("disc/.windows-serial", "1234abcd\n");

    DriveTable drives;
    drives.add({'E', "", image.string()});
    drives.add({'F', folder.string(), ""});
    LinuxFileSystem fileSystem(drives);
    const DataDiscKey fromImage = ReadDataDiscKey("E:\\", fileSystem);
    EXPECT_EQ(fromImage.label, "MYGAME_D1");
    EXPECT_EQ(ReadDataDiscKey("F:\\", fileSystem), fromImage);
    const auto names = fileSystem.rootFileNames("F:\\");
    ASSERT_TRUE(names);
    EXPECT_EQ(std::count(names->begin(), names->end(), ".windows-label"), 0);
    EXPECT_EQ(fileSystem.volumeLabel(folder.string()), "MYGAME_D1");
    // The byte-order mark an editor may write is no part of the label.
    dir.write("disc/.windows-label", "\xEF\xBB\xBFMYGAME_D1\r\n");
    LinuxFileSystem withMark(drives);
    EXPECT_EQ(ReadDataDiscKey("F:\\", withMark), fromImage);

    // Without the label file the folder has no label; a blank one gives none either.
    TempDir other;
    other.write("disc/README.TXT", "x");
    other.write("disc/.windows-label", "  \r\n");
    DriveTable bare;
    bare.add({'G', (other.path() / "disc").string(), ""});
    LinuxFileSystem bareFileSystem(bare);
    EXPECT_EQ(ReadDataDiscKey("G:\\", bareFileSystem), (DataDiscKey{"", " 1"}));
}

TEST(AlbumTitle, AudioImageGivesItsCdText)
{
    TempDir dir;
    const fs::path sheet = MakeAudioCue(dir.path(), "album", 75 * 60, {{0, 0}, {75 * 30, 0}});
    std::string cue = dir.read("album.cue");
    dir.write("album.cue", "PERFORMER \"The Band\"\nTITLE \"Songs of the Sea\"\n" + cue);
    DriveTable drives;
    drives.add({'E', "", sheet.string()});
    LinuxCdAudioDevice device(drives);
    EXPECT_EQ(device.albumTitle(), "Songs of the Sea");
    ASSERT_TRUE(device.open());
    EXPECT_EQ(device.trackCount(), 2) << "the sheet with CD-TEXT still reads as before";

    dir.write("album.cue", cue);
    EXPECT_EQ(device.albumTitle(), "");
}
