// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks volume labels, root file lists and sizes read from ISO images and
// folder drives, their failures, and changing directories by drive letter.
#include "core/database/DiscIdentity.h"
#include "support/DiscFixtures.h"
#include "platform/linux/LinuxFileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <unistd.h>

using namespace rivo;

namespace fs = std::filesystem;

namespace {

// Too long for plain ISO 9660 naming, so the tests that expect it in full also show that the
// longer Joliet or Rock Ridge name was the one read.
const std::string LongName = "A rather long file name that only Joliet and Rock Ridge keep.data";

// README.TXT 10, .hidden 20, the long name 12, HIDDEN.DAT 7; the
// subdirectories hold more that must not count.
fs::path MakeDiscFolder(const TempDir& dir, const std::string& name)
{
    const fs::path folder = dir.path() / name;
    // The four root files add up to 10 + 20 + 12 + 7 = 49, the number the keys below end in.
    // Change a size here and those expectations change with it.
    dir.write(name + "/README.TXT", std::string(10, 'r'));
    dir.write(name + "/.hidden", std::string(20, 'h'));
    dir.write(name + "/" + LongName, std::string(12, 'l'));
    dir.write(name + "/HIDDEN.DAT", std::string(7, 'x'));
    // If files below the root counted, the sum would be 1049 rather than 49, so a mistake here
    // shows up plainly.
    dir.write(name + "/SUB/INNER.TXT", std::string(1000, 'i'));
    // A directory without files must appear neither in the root's names nor in the sum.
    fs::create_directories(folder / "EMPTYDIR");
    return folder;
}

std::vector<std::string> Sorted(std::vector<std::string> names)
{
    // The order in which a drive lists its names is not part of what is checked, so both sides of
    // a comparison go through here. The argument is a copy, and the caller's list keeps its order.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(LinuxFileSystem, IsoImageGivesLabelAndRootFilesWithHiddenOnes)
{
    TempDir dir;
    const fs::path image = MakeIsoImage(MakeDiscFolder(dir, "disc"), "MY DISC", dir.path() / "disc.iso", "-J");
    // The ISO 9660 record carries the version suffix, hence ";1". The file is marked hidden after
    // the image is made, and the test stops here if that did not work, since the later checks
    // would prove nothing.
    ASSERT_EQ(HideInIsoImage(image, "HIDDEN.DAT;1"), 1);
    DriveTable drives;
    drives.add({'E', "", image.string()});
    LinuxFileSystem fileSystem(drives);

    EXPECT_EQ(fileSystem.volumeLabel("E:\\"), "MY DISC");
    const auto names = fileSystem.rootFileNames("E:\\");
    ASSERT_TRUE(names);
    // The hidden file is listed like the others, while SUB and EMPTYDIR are left out because they
    // are directories.
    EXPECT_EQ(Sorted(*names), Sorted({".hidden", "HIDDEN.DAT", "README.TXT", LongName}));
    EXPECT_EQ(fileSystem.fileSize("E:\\" + LongName), 12);
    // Neither the drive letter nor the file name depends on case.
    EXPECT_EQ(fileSystem.fileSize("e:\\readme.txt"), 10);
    // A missing file gives no value rather than 0, because 0 is a real answer for an empty file or
    // a link.
    EXPECT_FALSE(fileSystem.fileSize("E:\\NOSUCH.TXT"));
    // 10 + 20 + 12 + 7 = 49. Leaving out the hidden file would give 42, and leaving out .hidden
    // would give 29.
    EXPECT_EQ(ReadDataDiscKey("E:\\", fileSystem), (DataDiscKey {"MY DISC", " 49"}));
}

TEST(LinuxFileSystem, DataTrackOfACueSheetReadsLikeAnIsoImage)
{
    TempDir dir;
    const fs::path image = MakeIsoImage(MakeDiscFolder(dir, "disc"), "RIPPED", dir.path() / "disc.iso");
    // The same blocks are now reached through a cue sheet's data track. The drive is given the
    // sheet, not the track file, and the key has to come out as it does for a plain ISO.
    const fs::path cue = MakeDataCue(image, dir.path() / "rip", "ripped");
    DriveTable drives;
    drives.add({'E', "", cue.string()});
    LinuxFileSystem fileSystem(drives);

    EXPECT_EQ(ReadDataDiscKey("E:\\", fileSystem), (DataDiscKey {"RIPPED", " 49"}));
}

TEST(LinuxFileSystem, PlainIsoNamesLoseTheirVersion)
{
    TempDir dir;
    const fs::path folder = MakeDiscFolder(dir, "disc");
    const fs::path image = dir.path() / "plain.iso";
    // Both extensions are switched off so that the plain ISO 9660 names are all the image has to
    // offer. Those are stored with a version, as in README.TXT;1. The exit status is asserted
    // because the rest needs the image.
    ASSERT_EQ(RunCommand(ShellQuoted(XORRISO_PATH) + " -rockridge off -joliet off -volid PLAIN_DISC -outdev " +
                         ShellQuoted(image.string()) + " -map " + ShellQuoted(folder.string()) +
                         " / >/dev/null 2>&1"),
              0);
    DriveTable drives;
    drives.add({'E', "", image.string()});
    LinuxFileSystem fileSystem(drives);

    const auto names = fileSystem.rootFileNames("E:\\");
    ASSERT_TRUE(names);
    // An exact match: README.TXT;1 would not count.
    EXPECT_TRUE(std::count(names->begin(), names->end(), "README.TXT")) << ::testing::PrintToString(*names);
    // The other names are altered to fit the plain rules, so their number is checked and not their
    // spelling.
    EXPECT_EQ(names->size(), 4u);
    // Altered names do not change the sizes, so the sum stays 49.
    EXPECT_EQ(ReadDataDiscKey("E:\\", fileSystem), (DataDiscKey {"PLAIN_DISC", " 49"}));
}

TEST(LinuxFileSystem, EmptyRootGivesLabelAndZero)
{
    TempDir dir;
    // The root holds a directory and no file, which is a readable disc with nothing to count.
    fs::create_directories(dir.path() / "empty" / "ONLYDIR");
    const fs::path image = MakeIsoImage(dir.path() / "empty", "EMPTY", dir.path() / "empty.iso");
    DriveTable drives;
    drives.add({'E', "", image.string()});
    LinuxFileSystem fileSystem(drives);

    // This compares an optional with an empty list, so it holds only if a list came back. A failed
    // reading gives no value instead, as the unreadable drives below show.
    EXPECT_EQ(fileSystem.rootFileNames("E:\\"), std::vector<std::string> {});
    EXPECT_EQ(ReadDataDiscKey("E:\\", fileSystem), (DataDiscKey {"EMPTY", " 0"}));
}

TEST(LinuxFileSystem, MediumWinsOverTheRootFolder)
{
    TempDir dir;
    const fs::path image = MakeIsoImage(MakeDiscFolder(dir, "disc"), "ON DISC", dir.path() / "disc.iso");
    // Had the folder been read instead of the image, the key would have no label and end in 5, the
    // size of this file.
    dir.write("folder/OTHER.TXT", "12345");
    DriveTable drives;
    drives.add({'E', (dir.path() / "folder").string(), image.string()});
    LinuxFileSystem fileSystem(drives);

    EXPECT_EQ(ReadDataDiscKey("E:\\", fileSystem), (DataDiscKey {"ON DISC", " 49"}));
}

TEST(LinuxFileSystem, FolderDriveCountsFilesAndDotFilesAsAnImageRecordsThem)
{
    TempDir dir;
    const fs::path folder = MakeDiscFolder(dir, "drive");
    // Links are not followed: an image records them with length 0.
    fs::create_symlink(dir.path() / "nowhere", folder / "dangling");
    // Following this link would add the 10 bytes of README.TXT and turn the expected 54 into 64.
    fs::create_symlink(folder / "README.TXT", folder / "link.txt");
    // Followed, this one would be a directory and drop out of the names. Unfollowed, it is listed
    // like a file.
    fs::create_directory_symlink(folder / "SUB", folder / "sublink");
    // A backslash is an ordinary character in a Linux file name but the separator in the paths
    // asked for below.
    dir.write("drive/back\\slash.txt", std::string(5, 'b'));
    DriveTable drives;
    drives.add({'F', folder.string(), ""});
    LinuxFileSystem fileSystem(drives);

    const auto names = fileSystem.rootFileNames("F:\\");
    ASSERT_TRUE(names);
    EXPECT_EQ(Sorted(*names), Sorted({".hidden", "HIDDEN.DAT", "README.TXT", LongName, "back\\slash.txt",
                                      "dangling", "link.txt", "sublink"}));
    // Taken strictly, this path means slash.txt in a folder named back. The file whose whole name
    // contains the backslash must be found all the same.
    EXPECT_EQ(fileSystem.fileSize("F:\\back\\slash.txt"), 5);
    EXPECT_EQ(fileSystem.fileSize("F:\\link.txt"), 0);
    // Files in subdirectories can still be asked for by path, though they are not part of the key.
    EXPECT_EQ(fileSystem.fileSize("F:\\SUB\\INNER.TXT"), 1000);
    // Not a mount point of an optical file system: no label.
    EXPECT_EQ(fileSystem.volumeLabel("F:\\"), "");
    // 49 for the usual four files, 5 for the one with the backslash and 0 for each of the three
    // links make 54.
    EXPECT_EQ(ReadDataDiscKey("F:\\", fileSystem), (DataDiscKey {"", " 54"}));
}

TEST(LinuxFileSystem, FolderDriveAndTheImageOfItGiveTheSameKey)
{
    TempDir dir;
    const fs::path folder = MakeDiscFolder(dir, "disc");
    fs::create_symlink("README.TXT", folder / "link.txt");
    fs::create_symlink("SUB", folder / "sublink");
    dir.write("disc/back\\slash.txt", std::string(5, 'b'));
    // Rock Ridge keeps the links and the long names. The volume is given an empty label because a
    // folder drive has none, and the two keys could not be equal otherwise.
    const fs::path image = MakeIsoImage(folder, "", dir.path() / "disc.iso", "-R");
    DriveTable drives;
    drives.add({'E', "", image.string()});
    drives.add({'F', folder.string(), ""});
    LinuxFileSystem fileSystem(drives);

    const auto imageNames = fileSystem.rootFileNames("E:\\");
    ASSERT_TRUE(imageNames);
    // The names must agree as well as the sum, since different sets of files can add up to the
    // same number.
    EXPECT_EQ(Sorted(*imageNames), Sorted(*fileSystem.rootFileNames("F:\\")));
    EXPECT_EQ(ReadDataDiscKey("E:\\", fileSystem), (DataDiscKey {"", " 54"}));
    EXPECT_EQ(ReadDataDiscKey("F:\\", fileSystem), (DataDiscKey {"", " 54"}));
}

TEST(LinuxFileSystem, EachDriveIsReadOnceForTheRun)
{
    TempDir dir;
    const fs::path image = MakeIsoImage(MakeDiscFolder(dir, "disc"), "ONCE", dir.path() / "disc.iso");
    const fs::path folder = MakeDiscFolder(dir, "folder");
    DriveTable drives;
    drives.add({'E', "", image.string()});
    drives.add({'F', folder.string(), ""});
    // One object serves both readings of each drive. What it remembers is what this test is about,
    // so a second object here would defeat it.
    LinuxFileSystem fileSystem(drives);
    ASSERT_EQ(ReadDataDiscKey("E:\\", fileSystem), (DataDiscKey {"ONCE", " 49"}));
    ASSERT_EQ(ReadDataDiscKey("F:\\", fileSystem), (DataDiscKey {"", " 49"}));

    // The editor's second reading of the key gets what identification read.
    fs::remove(image);
    // A fresh reading would now give 49 - 10 = 39 for the folder, and for the missing image no
    // label and 0. The unchanged keys below therefore come from the first reading.
    fs::remove(folder / "README.TXT");
    EXPECT_EQ(ReadDataDiscKey("E:\\", fileSystem), (DataDiscKey {"ONCE", " 49"}));
    EXPECT_EQ(ReadDataDiscKey("F:\\", fileSystem), (DataDiscKey {"", " 49"}));
}

// The desktop's mount asks whether an image holds a volume before
// identification: the one reading serves both.
TEST(LinuxFileSystem, AskingForTheMediumVolumeIsTheRunsOneReading)
{
    TempDir dir;
    const fs::path image = MakeIsoImage(MakeDiscFolder(dir, "disc"), "ONCE", dir.path() / "disc.iso");
    // At 64 blocks this file reaches well past block 16, where ISO 9660 volume descriptors begin.
    // It is turned away for its content and not for being short.
    dir.write("junk.iso", std::string(64 * 2048, 'x'));
    DriveTable drives;
    drives.add({'E', "", image.string()});
    drives.add({'F', "", (dir.path() / "junk.iso").string()});
    LinuxFileSystem fileSystem(drives);
    // This question must come before the image is removed: it is the reading that the key below is
    // answered from.
    ASSERT_TRUE(fileSystem.hasMediumVolume('E'));
    EXPECT_FALSE(fileSystem.hasMediumVolume('F'));
    fs::remove(image);
    EXPECT_EQ(ReadDataDiscKey("E:\\", fileSystem), (DataDiscKey {"ONCE", " 49"}));
}

TEST(LinuxFileSystem, UnreadableDrivesFailWithoutHarm)
{
    TempDir dir;
    MakeIsoImage(MakeDiscFolder(dir, "disc"), "CUT", dir.path() / "whole.iso");
    // The first 17 blocks, 0 to 16, are cut from this copy. Block 16 holds the primary volume
    // descriptor with the label, and the root directory lies further on.
    const std::string whole = dir.read("whole.iso");
    // The volume descriptors survive, the root directory does not.
    dir.write("truncated.iso", whole.substr(0, 17 * 2048));
    std::string noise(200000, '\0');
    // The fixed seed makes the noise the same on every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (char& c : noise)
        c = static_cast<char>(random());
    dir.write("noise.iso", noise);
    dir.write("empty.iso", "");
    fs::create_directories(dir.path() / "folder-image.iso");
    fs::create_symlink(dir.path() / "gone.iso", dir.path() / "dangling.iso");

    DriveTable drives;
    drives.add({'G', "", (dir.path() / "truncated.iso").string()});
    drives.add({'I', "", (dir.path() / "noise.iso").string()});
    drives.add({'J', "", (dir.path() / "empty.iso").string()});
    drives.add({'K', "", (dir.path() / "folder-image.iso").string()});
    drives.add({'L', "", (dir.path() / "dangling.iso").string()});
    drives.add({'M', (dir.path() / "gone").string(), ""});
    // A device that opens without trouble and gives no bytes, unlike the missing files above.
    drives.add({'N', "", "/dev/null"});
    LinuxFileSystem fileSystem(drives);

    // The label is still read from the surviving descriptor, while the unreadable root counts as
    // 0.
    EXPECT_EQ(ReadDataDiscKey("G:\\", fileSystem), (DataDiscKey {"CUT", " 0"}));
    EXPECT_FALSE(fileSystem.rootFileNames("G:\\"));
    // Besides the drives set up above, the list has a letter without a drive and two roots that
    // are not a single letter and a colon.
    for (const std::string root : {"I:\\", "J:\\", "K:\\", "L:\\", "M:\\", "N:\\", "Q:\\", "E::\\",
                                   "data:\\"}) {
        EXPECT_EQ(ReadDataDiscKey(root, fileSystem), (DataDiscKey {"", " 0"})) << root;
        EXPECT_FALSE(fileSystem.rootFileNames(root)) << root;
    }
}

TEST(LinuxFileSystem, MakesDrivesAndDirectoriesCurrent)
{
    TempDir dir;
    dir.write("e/Games/Setup/x", "");
    DriveTable drives;
    drives.add({'E', (dir.path() / "e").string(), ""});
    drives.add({'F', "", "/dev/sr0"});
    LinuxFileSystem fileSystem(drives);
    // The current directory belongs to the whole process, so it is kept here and put back at the
    // end for the tests that follow.
    const std::string before = fileSystem.currentDirectory();

    EXPECT_TRUE(fileSystem.makeDirectoryCurrent("E:\\GAMES\\SETUP"));
    // The expected path is made canonical because the system reports the current directory with
    // symbolic links resolved.
    EXPECT_EQ(fs::path(fileSystem.currentDirectory()), fs::canonical(dir.path() / "e" / "Games" / "Setup"));
    // Only the drive counts here: the folder in the path is ignored and the drive's root becomes
    // current, as the next line checks.
    EXPECT_TRUE(fileSystem.makeDriveCurrent("e:\\games"));
    EXPECT_EQ(fs::path(fileSystem.currentDirectory()), fs::canonical(dir.path() / "e"));
    EXPECT_TRUE(fileSystem.makeDirectoryCurrent("E:\\games"));
    // A bare drive letter leads to the drive's root, even from a folder on that drive.
    EXPECT_TRUE(fileSystem.makeDirectoryCurrent("E:"));
    EXPECT_EQ(fs::path(fileSystem.currentDirectory()), fs::canonical(dir.path() / "e"));
    EXPECT_TRUE(fileSystem.makeDirectoryCurrent(dir.str()));
    EXPECT_EQ(fs::path(fileSystem.currentDirectory()), fs::canonical(dir.path()));
    // Without a colon this is a relative path. It starts in the temporary folder and finds "e" and
    // "Games" whatever their case.
    EXPECT_TRUE(fileSystem.makeDirectoryCurrent("E\\games"));
    EXPECT_EQ(fs::path(fileSystem.currentDirectory()), fs::canonical(dir.path() / "e" / "Games"));
    // From e/Games the two steps up lead through e to the temporary folder, and E then leads down
    // into e again.
    EXPECT_TRUE(fileSystem.makeDirectoryCurrent("..\\..\\E"));
    EXPECT_EQ(fs::path(fileSystem.currentDirectory()), fs::canonical(dir.path() / "e"));
    EXPECT_TRUE(fileSystem.makeDirectoryCurrent(".."));

    EXPECT_FALSE(fileSystem.makeDirectoryCurrent("E:\\NOSUCH"));
    EXPECT_FALSE(fileSystem.makeDirectoryCurrent("Q:\\"));
    // F: has a device but no folder, so there is nothing to change to.
    EXPECT_FALSE(fileSystem.makeDriveCurrent("F:\\"));
    EXPECT_FALSE(fileSystem.makeDriveCurrent("Q:\\"));
    // The ".." above ended in the temporary folder, and none of the four failures may have moved
    // away from it.
    EXPECT_EQ(fs::path(fileSystem.currentDirectory()), fs::canonical(dir.path()));

    // Done before the temporary folder is destroyed, so that the process does not stand in a
    // directory that is gone.
    ASSERT_EQ(chdir(before.c_str()), 0);
}
