// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks how a device, folder or disc image handed over as the argument
// becomes a drive letter of the run: the letter that names it, else the
// first free one from D up; audio discs choose the audio drive.
#include "platform/linux/ArgumentDrive.h"
#include "support/DiscFixtures.h"

#include <gtest/gtest.h>

using namespace rivo;

namespace fs = std::filesystem;

namespace {

struct Fixture {
    TempDir dir;
    fs::path iso;
    fs::path cue;
    fs::path mounts;

    Fixture()
    {
        dir.write("content/GAME.EXE", "12345");
        iso = MakeIsoImage(dir.path() / "content", "GAME", dir.path() / "game.iso");
        cue = MakeAudioCue(dir.path() / "album", "album", 18000, {{0, 0}, {4660, 0}});
        fs::create_directories(dir.path() / "folder");
        mounts = dir.write("mounts", "");
    }

    DriveTable Table(const std::vector<std::pair<std::string, std::string>>& links)
    {
        DriveSources sources;
        sources.dosdevices = MakeDosdevices(dir.path() / "prefix", links).string();
        sources.cdromInfo = (dir.path() / "none").string();
        sources.blockClass = (dir.path() / "none").string();
        sources.mounts = mounts.string();
        return DriveTable::fromSources(sources);
    }
};

TEST(ArgumentDrive, NamedThingsRunAsTheirLetterOthersAsTheFirstFreeLetter)
{
    Fixture f;
    DriveTable drives = f.Table({{"c:", f.dir.str()}, {"d:", (f.dir.path() / "folder").string()},
                                 {"f::", f.iso.string()}});
    EXPECT_EQ(ResolveArgument(f.iso.string(), drives, f.mounts.string()).driveArgument, "F");
    EXPECT_EQ(ResolveArgument("file://" + f.iso.string(), drives, f.mounts.string()).driveArgument, "F");
    EXPECT_EQ(ResolveArgument((f.dir.path() / "folder/").string(), drives, f.mounts.string()).driveArgument, "D");
    EXPECT_EQ(drives.drives().size(), 3u);

    // An image no entry names takes E, the first letter from D up that is free.
    const fs::path copy = f.dir.path() / "other game.iso";
    fs::copy_file(f.iso, copy);
    EXPECT_EQ(ResolveArgument("file://" + f.dir.str() + "/other%20game.iso", drives, f.mounts.string()),
              (ArgumentRun {"E", 0, ""}));
    ASSERT_TRUE(drives.drive('E'));
    EXPECT_EQ(drives.drive('E')->mediumSource, copy.string());
    EXPECT_EQ(drives.drive('E')->rootFolder, "");
    // A folder no entry names is the root of the next free letter.
    fs::create_directories(f.dir.path() / "copied disc");
    EXPECT_EQ(ResolveArgument((f.dir.path() / "copied disc").string(), drives, f.mounts.string()).driveArgument, "G");
    EXPECT_EQ(drives.drive('G')->rootFolder, (f.dir.path() / "copied disc").string());
}

TEST(ArgumentDrive, MountFolderOfANamedDeviceRunsAsThatDevicesDrive)
{
    Fixture f;
    // The image stands for a device here: the mount table says it is mounted
    // on the folder, and the table names it as drive E's medium.
    std::ofstream(f.mounts) << f.iso.string() << " " << (f.dir.path() / "folder").string()
                            << " iso9660 ro 0 0\n";
    DriveTable drives = f.Table({{"e::", f.iso.string()}});
    EXPECT_EQ(ResolveArgument((f.dir.path() / "folder").string(), drives, f.mounts.string()).driveArgument, "E");
    EXPECT_EQ(drives.drive('E')->rootFolder, (f.dir.path() / "folder").string());
}

TEST(ArgumentDrive, AudioDiscsRunAudioModeOnTheirOwnDrive)
{
    Fixture f;
    const fs::path otherAlbum = MakeAudioCue(f.dir.path() / "other", "other", 9000, {{0, 0}});
    DriveTable drives = f.Table({{"d::", otherAlbum.string()}});
    EXPECT_EQ(ResolveArgument(f.cue.string(), drives, f.mounts.string()), (ArgumentRun {"", 0, ""}));
    ASSERT_TRUE(drives.audioDrive());
    EXPECT_EQ(drives.audioDrive()->mediumSource, f.cue.string());

    DriveTable again = f.Table({});
    EXPECT_EQ(ResolveArgument("cdda://" + f.cue.string(), again, f.mounts.string()).driveArgument, "");
    EXPECT_EQ(again.audioDrive()->mediumSource, f.cue.string());
}

TEST(ArgumentDrive, PathsThatAreNoDiscAreRefused)
{
    Fixture f;
    DriveTable drives = f.Table({});
    const fs::path text = f.dir.write("notes.txt", "not a disc");
    const ArgumentRun missing = ResolveArgument((f.dir.path() / "gone.iso").string(), drives, f.mounts.string());
    EXPECT_EQ(missing.exitStatus, 1);
    EXPECT_NE(missing.problem.find("gone.iso\" does not exist"), std::string::npos) << missing.problem;
    EXPECT_EQ(ResolveArgument(text.string(), drives, f.mounts.string()).exitStatus, 2);
    EXPECT_EQ(ResolveArgument("/dev/null", drives, f.mounts.string()).exitStatus, 2);
    EXPECT_EQ(ResolveArgument("ftp://host/disc.iso", drives, f.mounts.string()).exitStatus, 2);
    EXPECT_TRUE(drives.drives().empty());
    // A drive letter keeps its rule: it is the argument as it stands.
    EXPECT_EQ(ResolveArgument("Egg", drives, f.mounts.string()), (ArgumentRun {"Egg", 0, ""}));
    EXPECT_EQ(MissingDriveProblem("Q", drives), "Drive Q: does not exist. Start Rivo with the letter of a drive that holds a disc, or with a disc image.");
    EXPECT_EQ(MissingDriveProblem("", drives), "");
    EXPECT_EQ(NoDriveNamedProblem("Q", drives), "Drive Q: does not exist. Start Rivo with the letter of a drive that holds a disc, or with a disc image.");
    EXPECT_EQ(NoDriveNamedProblem("data", drives), "Drive data: does not exist. Start Rivo with the letter of a drive that holds a disc, or with a disc image.");
    EXPECT_EQ(NoDriveNamedProblem("", drives), "");
}

// The current folder, changed for a test and back at its end.
class InFolder {
public:
    explicit InFolder(const fs::path& folder) : before_(fs::current_path()) { fs::current_path(folder); }
    ~InFolder() { fs::current_path(before_); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    fs::path before_;
};

TEST(ArgumentDrive, ADriveLetterIsItsDriveAndAnotherNameThatExistsIsThatFile)
{
    Fixture f;
    fs::create_directories(f.dir.path() / "E");
    fs::create_directories(f.dir.path() / "e:");
    fs::copy_file(f.iso, f.dir.path() / "1.iso");
    DriveTable drives = f.Table({{"d:", (f.dir.path() / "folder").string()}});
    const InFolder here(f.dir.path());
    const struct {
        const char* text;
        const char* driveArgument;
    } cases[] = {
        // Drive letters, whatever is named so where Rivo runs.
        {"E", "E"}, {"e", "e"}, {"E:", "E"}, {"e:", "e"}, {"e:\\", "e"},
        // Names that exist, relative to the current folder.
        {"game.iso", "E"}, {"1.iso", "F"}, {"folder", "D"},
        // Words that are neither stay as they stand.
        {"gone.iso", "gone.iso"}, {"2.iso", "2.iso"}, {"data", "data"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolveArgument(c.text, drives, f.mounts.string()), (ArgumentRun {c.driveArgument, 0, ""})) << c.text;
    // Kept from the root: the watcher and the launched program run elsewhere.
    EXPECT_EQ(drives.drive('E')->mediumSource, (f.dir.path() / "game.iso").string());
    EXPECT_EQ(drives.drive('F')->mediumSource, (f.dir.path() / "1.iso").string());
    EXPECT_EQ(drives.drives().size(), 3u);
    // A name that exists and is no disc is refused as a path is.
    f.dir.write("notes", "not a disc");
    EXPECT_EQ(ResolveArgument("notes", drives, f.mounts.string()).exitStatus, 2);
}

} // namespace
