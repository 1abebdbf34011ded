// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks how the drive table is read from a dosdevices folder and the
// optical drives, and how drive-letter paths resolve to native ones.
#include "platform/linux/DriveTable.h"
#include "support/DiscFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace rivo;

namespace fs = std::filesystem;

namespace {

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    // Keeps the name as a bare pointer, so the caller's string must outlive this object; the
    // string literal passed below does. The new value is in force until the end of the enclosing
    // scope.
    ScopedEnv(const char* name, const std::string& value) : name_(name)
    {
        // The old value is copied before setenv runs, because the pointer from getenv may no
        // longer be valid once the variable changes.
        if (const char* old = std::getenv(name))
            old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        // An empty optional means the variable was not set before, which differs from set to an
        // empty string: the first is unset again, the second is put back as empty.
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // A copy would put the old value back a second time, possibly after a later change.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Points the optical drive and mount sources at names the callers never create in their temporary
// folder, so the drives of the machine running the tests can't add letters or mount folders to the
// table.
DriveSources NoOpticalDrives(const fs::path& dosdevices, const TempDir& dir)
{
    DriveSources sources;
    sources.dosdevices = dosdevices.string();
    sources.cdromInfo = (dir.path() / "no-cdrom-info").string();
    sources.blockClass = (dir.path() / "no-block-class").string();
    sources.mounts = (dir.path() / "no-mounts").string();
    return sources;
}

} // namespace

TEST(DriveTable, ReadsRootAndMediumLinksInEitherCase)
{
    TempDir dir;
    fs::create_directories(dir.path() / "drive_c");
    fs::create_directories(dir.path() / "cd");
    fs::create_directories(dir.path() / "lower");
    fs::create_directories(dir.path() / "upper");
    const fs::path image = dir.write("disc.iso", "not really");
    // One colon names a drive's root folder, two colons its medium. The relative target is
    // resolved from the folder holding the link, so "../../drive_c" comes out as drive_c directly
    // under the temporary folder.
    const fs::path dosdevices = MakeDosdevices(dir.path() / "prefix", {
        {"c:", "../../drive_c"},
        {"E:", (dir.path() / "cd").string()},
        {"e::", image.string()},
        {"f::", (dir.path() / "gone.iso").string()},
        {"G:", (dir.path() / "upper").string()},
        {"g:", (dir.path() / "lower").string()},
        {"hh:", (dir.path() / "cd").string()},
        {"readme", (dir.path() / "cd").string()},
    });

    const DriveTable table = DriveTable::fromSources(NoOpticalDrives(dosdevices, dir));

    // C, E, F and G: "E:" and "e::" join into one drive, "G:" and "g:" are the same letter, and
    // "hh:" and "readme" name no drive.
    EXPECT_EQ(table.drives().size(), 4u);
    EXPECT_EQ(table.drive('C'), (Drive {'C', (dir.path() / "drive_c").string(), ""}));
    EXPECT_EQ(table.drive('e'), (Drive {'E', (dir.path() / "cd").string(), image.string()}));
    // A dangling link still names the drive; queries on it fail later.
    EXPECT_EQ(table.drive('F'), (Drive {'F', "", (dir.path() / "gone.iso").string()}));
    // With both spellings present, the lower-case link wins.
    EXPECT_EQ(table.drive('G')->rootFolder, (dir.path() / "lower").string());
    EXPECT_FALSE(table.drive('D'));
    EXPECT_FALSE(table.drive('H'));
}

TEST(DriveTable, ImagesAndFoldersAreToldFromDevices)
{
    TempDir dir;
    const fs::path image = dir.write("disc.iso", "not really");
    fs::create_directories(dir.path() / "cd");
    const std::string folder = (dir.path() / "cd").string();
    // The medium decides before the root folder does: /dev/null exists but is neither a regular
    // file nor a folder, so that drive counts as a device even though its root is a real folder. A
    // medium that doesn't exist is no image either.
    struct Case {
        const char* name;
        Drive drive;
        bool imageOrFolder;
    };
    const Case cases[] = {
        {"an image", {'E', folder, image.string()}, true},
        {"a folder alone", {'E', folder, ""}, true},
        {"a device", {'E', folder, "/dev/null"}, false},
        {"a medium gone", {'E', "", (dir.path() / "gone.iso").string()}, false},
        {"nothing", {'E', "", ""}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsImageOrFolder(c.drive), c.imageOrFolder) << c.name;
    // A lookup that found no drive can be passed straight on and gives false.
    EXPECT_FALSE(IsImageOrFolder(std::optional<Drive>()));
}

TEST(DriveTable, UnnamedOpticalDrivesTakeFreeLettersFromDInDeviceOrder)
{
    TempDir dir;
    const fs::path devices = dir.path() / "dev";
    // Four names, with sr10 among them because sorting as text would put it before sr2. Empty
    // plain files are enough for the table to take them as devices.
    for (const char* name : {"sr0", "sr1", "sr2", "sr10"})
        dir.write("dev/" + std::string(name), "");
    // sr2 is known only from the block class folder, so both sources have to be merged. sda sits
    // there too and must get no letter.
    fs::create_directories(dir.path() / "block" / "sr2");
    fs::create_directories(dir.path() / "block" / "sda");
    // The names are listed in reverse here, so the letters can't simply follow the order of this
    // line.
    dir.write("cdrom-info", "CD-ROM information, Id: cdrom.c 3.20 2003/12/17\n\n"
                            "drive name:\t\tsr10\tsr1\tsr0\ndrive speed:\t\t24\t24\t24\n");
    // The mount table writes a space as the octal escape \040, which has to be decoded for sr1's
    // root to become "/media/my disc".
    dir.write("mounts", "/dev/sda1 / ext4 rw 0 0\n" + (devices / "sr1").string() +
                            " /media/my\\040disc iso9660 ro,nosuid 0 0\n");
    fs::create_directories(dir.path() / "folder");
    // These entries take D and E, so the first letter left for an unnamed drive is F.
    const fs::path dosdevices = MakeDosdevices(dir.path() / "prefix", {
        {"d::", (devices / "sr0").string()},
        {"e:", (dir.path() / "folder").string()},
    });

    DriveSources sources;
    sources.dosdevices = dosdevices.string();
    sources.cdromInfo = (dir.path() / "cdrom-info").string();
    sources.blockClass = (dir.path() / "block").string();
    sources.mounts = (dir.path() / "mounts").string();
    sources.deviceFolder = devices.string();
    const DriveTable table = DriveTable::fromSources(sources);

    // sr0 is already drive D; the others follow in device order.
    EXPECT_EQ(table.drive('D'), (Drive {'D', "", (devices / "sr0").string()}));
    EXPECT_EQ(table.drive('F'), (Drive {'F', "/media/my disc", (devices / "sr1").string()}));
    EXPECT_EQ(table.drive('G'), (Drive {'G', "", (devices / "sr2").string()}));
    EXPECT_EQ(table.drive('H'), (Drive {'H', "", (devices / "sr10").string()}));
    EXPECT_EQ(table.drives().size(), 5u);
}

TEST(DriveTable, FromSystemReadsTheWinePrefix)
{
    TempDir dir;
    fs::create_directories(dir.path() / "root");
    MakeDosdevices(dir.path(), {{"q:", (dir.path() / "root").string()}});
    // Has to be set before the table is read. Being declared after dir, it is destroyed first, so
    // the variable never names a deleted folder.
    const ScopedEnv prefix("WINEPREFIX", dir.str());

    const DriveTable table = DriveTable::fromSystem();

    ASSERT_TRUE(table.drive('Q'));
    EXPECT_EQ(table.drive('Q')->rootFolder, (dir.path() / "root").string());
}

TEST(DriveTable, ResolvesDriveLetterPathsWithoutRegardToCase)
{
    TempDir dir;
    const fs::path root = dir.path() / "e";
    dir.write("e/games/Run.exe", "x");
    dir.write("e/games/RUN.TXT", "x");
    dir.write("e/Docs/readme", "x");
    DriveTable table;
    // Added in lower case yet found by "E:" and "e:" alike. M has a medium but no root folder, so
    // a path on it has nothing to resolve to.
    table.add({'e', root.string(), ""});
    table.add({'M', "", "/dev/sr0"});

    struct Case {
        std::string path;
        std::optional<std::string> native;
    };
    // Each component is matched to the spelling on disk, and ".." stops at the drive's root:
    // "E:\..\..\GAMES" is still games inside it. An absolute native path passes through unchanged,
    // while a letter without a root folder gives nothing.
    const Case cases[] = {
        {"E:\\GAMES\\RUN.EXE", (root / "games" / "Run.exe").string()},
        {"e:\\games\\run.txt", (root / "games" / "RUN.TXT").string()},
        {"E:/docs/README", (root / "Docs" / "readme").string()},
        {"E:", root.string()},
        {"e:\\", root.string()},
        {"E:\\GAMES\\..\\DOCS\\.\\README", (root / "Docs" / "readme").string()},
        {"E:\\..\\..\\GAMES", (root / "games").string()},
        // Components that do not exist stay as written, so new paths resolve too.
        {"E:\\GAMES\\NEW\\SAVE.DAT", (root / "games" / "NEW" / "SAVE.DAT").string()},
        {"/usr/bin/env", "/usr/bin/env"},
        {"Q:\\GAMES", std::nullopt},
        {"M:\\", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.resolvePath(c.path), c.native) << c.path;
}

TEST(DriveTable, NativePathsOnADriveTakeItsLetter)
{
    TempDir dir;
    const fs::path game = dir.path() / "discs" / "game";
    dir.write("discs/game/HELLO.TXT", "x");
    dir.write("discs/game/Setup/Run Me.exe", "x");
    dir.write("discs/game/Setup/back\\slash", "x");
    dir.write("discs/game/Inner/Data.bin", "x");
    dir.write("elsewhere/file", "x");
    fs::create_directory_symlink(game, dir.path() / "e-link");
    DriveTable table;
    table.add({'e', (dir.path() / "e-link").string(), ""});    // a root reached through a link
    table.add({'F', (game / "Inner").string(), ""});           // a root inside another drive
    // This root contains every absolute path, yet the cases below expect no Z: path for
    // /usr/bin/env or the file in elsewhere: a drive on "/" is not used for naming.
    table.add({'Z', "/", ""});
    table.add({'M', "", "/dev/sr0"});

    struct Case {
        std::string native;
        std::optional<std::string> drivePath;
    };
    // Links are resolved before comparing, so the real game folder matches E's linked root. Where
    // two roots contain the file the deeper one wins: Inner/Data.bin is F:\Data.bin, not
    // E:\Inner\Data.bin. A file name holding a backslash has no drive path, since it would read as
    // two components.
    const Case cases[] = {
        {(game / "HELLO.TXT").string(), "E:\\HELLO.TXT"},
        {(game / "Setup" / "Run Me.exe").string(), "E:\\Setup\\Run Me.exe"},
        {(game / "Setup").string() + "/", "E:\\Setup"},
        {game.string(), "E:\\"},
        {(dir.path() / "e-link" / "Setup" / ".." / "HELLO.TXT").string(), "E:\\HELLO.TXT"},
        {(game / "Inner" / "Data.bin").string(), "F:\\Data.bin"},
        {(game / "Setup" / "back\\slash").string(), std::nullopt},
        {(dir.path() / "elsewhere" / "file").string(), std::nullopt},
        {"/usr/bin/env", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.drivePathOf(c.native), c.drivePath) << c.native;
}

TEST(DriveTable, ResolvesOtherPathsFromTheCurrentFolderLikeDrivePaths)
{
    TempDir dir;
    dir.write("start/Sub/Deeper/x", "x");
    dir.write("Data/Run.sh", "x");
    const fs::path before = fs::current_path();
    fs::current_path(dir.path() / "start");
    // Read back rather than built from dir, because the system may report the folder with links
    // resolved, and the expected paths must be spelled the same way.
    const fs::path start = fs::current_path();
    const fs::path top = start.parent_path();
    DriveTable table;

    struct Case {
        std::string path;
        std::optional<std::string> native;
    };
    // Both slashes separate, and existing components take their spelling on disk. Unlike on a
    // drive, ".." may climb above the starting folder. "data:\" has more than one letter before
    // its colon, so it is an ordinary name, kept as written because nothing matches it.
    const Case cases[] = {
        {"sub", (start / "Sub").string()},
        {"SUB\\deeper\\", (start / "Sub" / "Deeper").string()},
        {".\\Sub/./deeper\\..", (start / "Sub").string()},
        {"..\\data", (top / "Data").string()},
        {"..\\DATA\\run.SH", (top / "Data" / "Run.sh").string()},
        {"new\\folder", (start / "new" / "folder").string()},
        {"data:\\", (start / "data:").string()},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.resolvePath(c.path), c.native) << c.path;
    // The folder belongs to the whole process, so it is put back before dir is removed. The checks
    // above are EXPECTs, which don't return early; a failing ASSERT would skip this line.
    fs::current_path(before);
}

TEST(DriveTable, SplitsDrivePaths)
{
    // The letter is raised to upper case while the components keep theirs; repeated and trailing
    // separators add no empty components. A path without a letter and colon at its very start is
    // no drive path, so a lone "E" is refused too.
    EXPECT_EQ(SplitDrivePath("e:\\games\\run.exe"), (DrivePathParts {'E', {"games", "run.exe"}}));
    EXPECT_EQ(SplitDrivePath("E:"), (DrivePathParts {'E', {}}));
    EXPECT_EQ(SplitDrivePath("E:\\\\A//B\\"), (DrivePathParts {'E', {"A", "B"}}));
    EXPECT_FALSE(SplitDrivePath("/e:/x"));
    EXPECT_FALSE(SplitDrivePath("1:\\"));
    EXPECT_FALSE(SplitDrivePath("E"));
}
