// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the real program's start-up end to end: disc images and folders as drives of a temporary Wine
// prefix, a RIVO.DAT in a temporary start directory, and the recorder as the launched program.
#include "support/DiscFixtures.h"
#include "support/PrivateBus.h"
#include "support/Process.h"
#include "support/RunFixtures.h"
#include "support/ViewProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

class StartupTest : public ::testing::Test {
protected:
    TempDir dir;
    fs::path start = dir.path() / "start";
    fs::path wine = dir.path() / "wine";
    fs::path record = dir.path() / "recorded.txt";

    void SetUp() override
    {
        fs::create_directories(start);
        dir.write("start/RIVO.TIP", TipsTurnedOff());
    }

    [[nodiscard]] std::map<std::string, std::string> environment() const
    {
        std::map<std::string, std::string> variables = OffscreenRunEnvironment(dir);
        for (const auto& [name, value] : extraEnvironment)
            variables[name] = value;
        return variables;
    }
    std::map<std::string, std::string> extraEnvironment;

    // The identity as RIVO.DAT records it: the number, then the quoted label and size text.
    std::pair<std::string, std::string> identify(const std::string& argument)
    {
        std::vector<std::string> argv = {RIVO_BINARY, "--identify"};
        if (!argument.empty())
            argv.push_back(argument);
        const RunResult result = RunProgram(argv, start.string(), environment());
        EXPECT_EQ(result.exitCode, 0) << result.output;
        std::string line = result.output.substr(0, result.output.find('\n'));
        const std::size_t comma = line.find(',');
        return {line.substr(0, comma), line.substr(comma + 1)};
    }

    // Records 1 to 9: the audio class, whose player is the recorder, with the
    // default drive D:\, and a viewer class as record 3.
    static std::string Classes()
    {
        std::string bytes = DatabaseRecord("0", 0, "Audio CD", RecorderCommand("--player"), "", "\"D:\\\",\"\"");
        bytes += DatabaseRecord("0", 0, "", "", "", "\"\",\"\"");
        bytes += DatabaseRecord("0", 0, "Viewer", RecorderCommand("--viewer"), "D:\\", "\"\",\"\"");
        for (int n = 4; n <= 9; ++n)
            bytes += DatabaseRecord("0", 0, "", "", "", "\"\",\"\"");
        return bytes;
    }

    // A data disc: an ISO image of the folder as drive E's medium, the folder as its root.
    void dataDisc()
    {
        dir.write("disc/RUN.TXT", "1234567890");
        dir.write("disc/games/SAVE.DAT", "12345");
        const fs::path image = MakeIsoImage(dir.path() / "disc", "GAMEDISC", dir.path() / "game.iso");
        MakeDosdevices(wine, {{"e::", image.string()}, {"e:", (dir.path() / "disc").string()}});
    }

    // Runs rivo with the argument to its end; the recorded lines of what it launched.
    std::string run(const std::string& argument, bool expectLaunch = true, int exitCode = 0)
    {
        std::vector<std::string> argv = {RIVO_BINARY};
        if (!argument.empty())
            argv.push_back(argument);
        const RunResult result = RunProgram(argv, start.string(), environment(), 30s);
        EXPECT_EQ(result.exitCode, exitCode) << result.output;
        output = result.output;
        // The launched program outlives rivo and may write a moment later.
        if (expectLaunch) {
            EXPECT_TRUE(WaitFor([this] { return !dir.read("recorded.txt").empty(); })) << "nothing was launched";
        }
        if (extraEnvironment.count("RIVO_RECORD_HOLD") == 0) {
            EXPECT_TRUE(keepersEnded());
        }
        return dir.read("recorded.txt");
    }

    // Whether the drives' keepers have given their drives back (each
    // removes its socket as it ends), once the programs they kept for have
    // ended: the test's next change of the drives is then its own.
    bool keepersEnded()
    {
        return WaitFor([this] {
            if (!fs::is_directory(dir.path() / "run/rivo"))
                return true;
            for (const std::string& name : EntriesOf(dir.path() / "run/rivo"))
                if (name.rfind("keeper-", 0) == 0)
                    return false;
            return true;
        }, 20s);
    }

    std::string output;
};

} // namespace

TEST_F(StartupTest, OwnCommandAndDirectoryMoveFromTheDefaultDriveToTheDiscsDrive)
{
    dataDisc();
    const auto [id, key] = identify("E");
    EXPECT_EQ(key, "\"GAMEDISC\",\" 10\"");
    const std::string database = Classes() + DatabaseRecord(id, 0, "Game", RecorderCommand("D:\\GAMES\\RUN.EXE /W"), "D:\\GAMES", key);
    dir.write("start/RIVO.DAT", database);

    EXPECT_EQ(run("E"), (dir.path() / "disc/games").string() + "|E:\\GAMES\\RUN.EXE|/W\n") << output;
    EXPECT_EQ(dir.read("start/RIVO.DAT"), database);
}

TEST_F(StartupTest, NoRuntimeFolderPrintsNothingAboutIt)
{
    // Qt would say "XDG_RUNTIME_DIR not set" on every start; Rivo does without it.
    dataDisc();
    const auto [id, key] = identify("E");
    dir.write("start/RIVO.DAT", Classes() + DatabaseRecord(id, 0, "Game", RecorderCommand("E:\\RUN.TXT"), "E:\\", key));
    extraEnvironment["XDG_RUNTIME_DIR"] = "";
    EXPECT_EQ(run("E"), (dir.path() / "disc").string() + "|E:\\RUN.TXT\n") << output;
    EXPECT_EQ(output.find("XDG_RUNTIME_DIR"), std::string::npos) << output;
}

TEST_F(StartupTest, ImagePathAndFileUriRunAsTheDriveThatHoldsTheImage)
{
    dir.write("disc/RUN.TXT", "1234567890");
    const fs::path image = MakeIsoImage(dir.path() / "disc", "GAMEDISC", dir.path() / "game disc.iso");
    fs::create_directories(dir.path() / "c");
    MakeDosdevices(wine, {{"c:", (dir.path() / "c").string()}, {"d:", (dir.path() / "c").string()},
                          {"e::", image.string()}});
    const auto [id, key] = identify("E");
    dir.write("start/RIVO.DAT", Classes() + DatabaseRecord(id, 0, "Game", RecorderCommand("D:\\RUN.TXT"), "", key));
    const std::string expected = start.string() + "|E:\\RUN.TXT\n";
    EXPECT_EQ(run("E"), expected) << output;

    // Without the e:: entry the image takes E, the first letter from D up that is free.
    fs::remove(wine / "dosdevices/e::");
    // A name that is not UTF-8 is bytes like any other.
    const fs::path latin1 = dir.path() / "caf\xe9.iso";
    fs::copy_file(image, latin1);
    for (const std::string& argument : {image.string(), "file://" + dir.str() + "/game%20disc.iso", latin1.string(),
                                        "file://" + dir.str() + "/caf%E9.iso"}) {
        fs::remove(record);
        EXPECT_EQ(run(argument), expected) << argument << "\n" << output;
    }
}

TEST_F(StartupTest, ClassEntryStartsTheClassProgramWithItsOptions)
{
    dataDisc();
    const auto [id, key] = identify("E");
    dir.write("start/RIVO.DAT", Classes() + DatabaseRecord(id, 3, "Pictures", "D:\\PICS\\A.GIF", "", key));

    EXPECT_EQ(run("E"), (dir.path() / "disc").string() + "|--viewer|E:\\PICS\\A.GIF\n") << output;
}

TEST_F(StartupTest, TheLowerOfTwoEntriesWithTheSameIdentityWins)
{
    dataDisc();
    const auto [id, key] = identify("E");
    dir.write("start/RIVO.DAT", Classes() + DatabaseRecord(id, 0, "First", RecorderCommand("first"), "", key)
                                    + DatabaseRecord(id, 0, "Second", RecorderCommand("second"), "", key));

    EXPECT_EQ(run("E"), start.string() + "|first\n") << output;
}

TEST_F(StartupTest, AudioDiscOfTheAudioClassStartsThePlayer)
{
    const fs::path cue = MakeAudioCue(dir.path() / "album", "album", 18000, {{0, 0}, {4660, 150}, {11324, 0}});
    MakeDosdevices(wine, {{"d::", cue.string()}});
    const auto [id, key] = identify("");
    EXPECT_EQ(id, "10379529");
    dir.write("start/RIVO.DAT", Classes() + DatabaseRecord("5", 0, "Other", RecorderCommand("other"), "", "\"\",\"\"")
                                    + DatabaseRecord(id, 1, "Album", "D:\\IGNORED", "D:\\IGNORED", "\"\",\"\""));

    EXPECT_EQ(run(""), start.string() + "|--player\n") << output;
}

TEST_F(StartupTest, TheMenuModeRunsTheFirstDriveThatHoldsADiscAsWhatItHolds)
{
    // D: a folder drive (no medium), E: a data image, F: an audio image.
    dir.write("disc/RUN.TXT", "1234567890");
    const fs::path image = MakeIsoImage(dir.path() / "disc", "GAMEDISC", dir.path() / "game.iso");
    const fs::path cue = MakeAudioCue(dir.path() / "album", "album", 18000, {{0, 0}, {4660, 150}, {11324, 0}});
    fs::create_directories(dir.path() / "c");
    MakeDosdevices(wine, {{"d:", (dir.path() / "c").string()}, {"e::", image.string()}, {"f::", cue.string()}});
    const auto [id, key] = identify("E");
    dir.write("start/RIVO.DAT", Classes() + DatabaseRecord(id, 0, "Game", RecorderCommand("D:\\RUN.TXT"), "", key)
                                    + DatabaseRecord("10379529", 1, "Album", "", "", "\"\",\"\""));
    const auto runWith = [&](const std::vector<std::string>& words) {
        fs::remove(record);
        std::vector<std::string> argv = {RIVO_BINARY};
        argv.insert(argv.end(), words.begin(), words.end());
        const RunResult result = RunProgram(argv, start.string(), environment(), 30s);
        EXPECT_EQ(result.exitCode, 0) << result.output;
        EXPECT_TRUE(WaitFor([this] { return !dir.read("recorded.txt").empty(); })) << "nothing was launched";
        EXPECT_TRUE(keepersEnded());
        return dir.read("recorded.txt");
    };

    // A data disc runs as its letter, not in audio mode as bare "rivo" would.
    EXPECT_EQ(runWith({"--first-disc"}), start.string() + "|E:\\RUN.TXT\n");
    // The desktop hands a file over after the option: it runs as it would alone.
    EXPECT_EQ(runWith({"--first-disc", image.string()}), start.string() + "|E:\\RUN.TXT\n");

    fs::remove(wine / "dosdevices/e::");
    EXPECT_EQ(runWith({"--first-disc"}), start.string() + "|--player\n");
}

// A start-up the watcher ran for a drive that is gone by the time it looks
// (no drive Z, no disc behind G) ends with a log line: with no notification
// service it would otherwise wait in a box for a user who never asked.
TEST_F(StartupTest, TheWatchersStartupForADriveGoneByThenEndsWithoutABox)
{
    MakeDosdevices(wine, {{"g::", (dir.path() / "no-such.iso").string()}});
    dir.write("start/RIVO.DAT", Classes());
    extraEnvironment = {{"RIVO_WATCHER_STARTUP", "1"}, {"DBUS_SESSION_BUS_ADDRESS", ""},
                        {"DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/bus"}};
    for (const auto& [drive, told] : {std::pair<std::string, std::string>{"Z", "Drive Z: does not exist."},
                                      {"G", "Drive G: holds no disc."}}) {
        EXPECT_EQ(run(drive, false, 1), "") << drive;
        EXPECT_NE(output.find("rivo: " + told), std::string::npos) << output;
        EXPECT_NE(output.find("the drive changed before the start-up the watcher ran for it looked"), std::string::npos) << output;
    }
}

// The desktop's services on a private bus: udisks2 mounts what the drive
// holds, the notification service hears of what went wrong.
class DesktopStartupTest : public StartupTest {
protected:
    PrivateBus bus {dir.path() / "bus"};

    void SetUp() override
    {
        StartupTest::SetUp();
        if (!bus.ready())
            GTEST_SKIP() << "needs dbus-daemon and python3-dbusmock";
        extraEnvironment = bus.environment();
    }
};

// Two start-ups of one image at once (a double-click): one keeper mounts
// its view, both programs run from it, Wine's drive is the view with its
// label, and once both have ended the view is gone and the drive's
// entries are as they were; udisks2 is never asked for a loop device.
TEST_F(DesktopStartupTest, AnImageIsAViewKeptWhileItsProgramsRunAndGivenBackAfter)
{
    if (const std::string why = FuseUnavailable(); !why.empty())
        GTEST_SKIP() << why;
    dir.write("disc/RUN.TXT", "1234567890");
    const fs::path image = MakeIsoImage(dir.path() / "disc", "GAMEDISC", dir.path() / "game.iso");
    MakeDosdevices(wine, {{"e::", image.string()}});
    ASSERT_TRUE(bus.startUdisks());
    const auto [id, key] = identify("E");
    dir.write("start/RIVO.DAT", Classes() + DatabaseRecord(id, 0, "Game", RecorderCommand("D:\\RUN.TXT"), "D:\\", key));
    const fs::path hold = dir.write("hold", "");
    extraEnvironment["RIVO_RECORD_HOLD"] = hold.string();

    std::thread second([&] {
        const RunResult result = RunProgram({RIVO_BINARY, "E"}, start.string(), environment(), 30s);
        EXPECT_EQ(result.exitCode, 0) << result.output;
    });
    run("E");
    second.join();
    ASSERT_TRUE(WaitFor([&] {
        const std::string recorded = dir.read("recorded.txt");
        return std::count(recorded.begin(), recorded.end(), '\n') == 2;
    }))
        << dir.read("recorded.txt");
    const fs::path dosdevices = wine / "dosdevices";
    const fs::path view = fs::read_symlink(dosdevices / "e:");
    EXPECT_EQ(dir.read("recorded.txt"), view.string() + "|E:\\RUN.TXT\n" + view.string() + "|E:\\RUN.TXT\n");
    EXPECT_FALSE(fs::exists(fs::symlink_status(dosdevices / "e::")));
    EXPECT_EQ(dir.read(fs::relative(view / ".windows-label", dir.path()).string()), "GAMEDISC");
    std::vector<std::string> views;
    for (const std::string& name : EntriesOf(dir.path() / "run/rivo"))
        if (name.rfind("view-E-", 0) == 0)
            views.push_back(name);
    EXPECT_EQ(views.size(), 1u);

    fs::remove(hold);
    EXPECT_TRUE(WaitFor([&] { return !fs::exists(fs::symlink_status(dosdevices / "e:")); }, 20s));
    EXPECT_EQ(fs::read_symlink(dosdevices / "e::"), image);
    EXPECT_TRUE(WaitFor([&] { return !fs::exists(view); }, 10s)) << "the view outlived its programs";
    EXPECT_EQ(bus.udisksCalls().find("LoopSetup"), std::string::npos) << bus.udisksCalls();
}

// A disc in a device (a read-only loop device of an ISO standing for an
// optical drive's) is mounted by udisks2 as before, and unmounted by the
// drive's keeper once the program launched from it has ended; a second
// start-up while it runs uses the same mount.
TEST_F(DesktopStartupTest, ADeviceMountedForItsProgramIsUnmountedAfterIt)
{
    if (getuid() != 0)
        GTEST_SKIP() << "needs root, for a loop device standing for a drive's";
    dir.write("disc/RUN.TXT", "1234567890");
    const fs::path image = MakeIsoImage(dir.path() / "disc", "GAMEDISC", dir.path() / "game.iso");
    const RunResult loop = RunProgram({"losetup", "-f", "--show", "-r", image.string()}, dir.str());
    if (loop.exitCode != 0 || loop.output.rfind("/dev/loop", 0) != 0)
        GTEST_SKIP() << "no free loop device: " << loop.output;
    const std::string device = loop.output.substr(0, loop.output.find('\n'));
    struct Detach {
        std::string device;
        ~Detach() { RunCommand("losetup -d " + ShellQuoted(device)); }
    } detach {device};
    const fs::path mounted = dir.path() / "media/GAMEDISC";
    fs::create_directories(mounted);
    fs::copy(dir.path() / "disc", mounted);
    ASSERT_TRUE(bus.startUdisks());
    ASSERT_TRUE(bus.mock({"cd-drive", "cd0", device, "1", mounted.string()}));
    const auto [id, key] = identify(device);
    dir.write("start/RIVO.DAT", Classes() + DatabaseRecord(id, 0, "Game", RecorderCommand("D:\\RUN.TXT"), "D:\\", key));
    const fs::path hold = dir.write("hold", "");
    extraEnvironment["RIVO_RECORD_HOLD"] = hold.string();

    EXPECT_EQ(run(device), mounted.string() + "|D:\\RUN.TXT\n") << output;
    fs::remove(record);
    EXPECT_EQ(run(device), mounted.string() + "|D:\\RUN.TXT\n") << output;
    const std::string calls = bus.udisksCalls();
    EXPECT_NE(calls.find("Mount"), std::string::npos) << calls;
    EXPECT_EQ(calls.find("Unmount"), std::string::npos) << "unmounted while its program runs: " << calls;

    fs::remove(hold);
    EXPECT_TRUE(WaitFor([&] { return bus.udisksCalls().find("Unmount") != std::string::npos; }, 20s))
        << bus.udisksCalls();
    EXPECT_TRUE(keepersEnded());
}

// A file the drive may hold (a UDF descriptor at block 16) that holds no
// ISO 9660 volume the view can serve.
fs::path NoIsoImage(const TempDir& dir)
{
    std::string bytes(17 * 2048, '\0');
    bytes.replace(16 * 2048, 6, std::string("\0BEA01", 6));
    return dir.write("udf.iso", bytes);
}

TEST_F(DesktopStartupTest, AnImageTheViewCannotServeIsToldAndLeavesTheDriveAsItWas)
{
    if (const std::string why = FuseUnavailable(); !why.empty())
        GTEST_SKIP() << why;
    const fs::path image = NoIsoImage(dir);
    MakeDosdevices(wine, {{"e::", image.string()}});
    ASSERT_TRUE(bus.startNotifications());
    dir.write("start/RIVO.DAT", Classes());

    EXPECT_EQ(run("E", false, 1), "");
    const std::string told = "The image " + image.string() + " could not be opened as a disc: it holds no ISO 9660 file system. Check that it is a disc image, then try again.";
    EXPECT_NE(output.find("rivo: " + told), std::string::npos) << output;
    EXPECT_NE(bus.notifications().find(told), std::string::npos) << bus.notifications();
    EXPECT_EQ(EntriesOf(wine / "dosdevices"), std::vector<std::string>({"e::"}));
    EXPECT_EQ(fs::read_symlink(wine / "dosdevices/e::"), image);
    EXPECT_EQ(EntriesOf(dir.path() / "run/rivo"), std::vector<std::string>({"keepers.lock"}));
}

TEST_F(DesktopStartupTest, FailuresAreNotifiedAndEndWithExitStatusOne)
{
    dir.write("disc/RUN.TXT", "1234567890");
    const fs::path image = MakeIsoImage(dir.path() / "disc", "GAMEDISC", dir.path() / "game.iso");
    ASSERT_TRUE(bus.startNotifications());
    ASSERT_TRUE(bus.startUdisks());
    const fs::path unserved = NoIsoImage(dir);
    MakeDosdevices(wine, {{"e::", unserved.string()}, {"f:", (dir.path() / "disc").string()},
                          {"g::", (dir.path() / "no-such.iso").string()}});
    const auto [id, key] = identify("F");
    dir.write("start/RIVO.DAT", Classes() + DatabaseRecord(id, 0, "Game", "D:\\NOSUCH.EXE", "", key));

    struct Case {
        const char* drive;
        std::string told;
    };
    const Case cases[] = {
        {"F", "Could not start F:\\NOSUCH.EXE: there is no such program. To correct the command of \"Game\", hold Ctrl "
              "while Rivo starts with this disc."},
        {"E", "The image " + unserved.string() + " could not be opened as a disc: it holds no ISO 9660 file system. Check that it is a disc image, then try again."},
        {"G", "Drive G: holds no disc. Put a disc in the drive and start Rivo again."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.drive, false, 1), "") << c.drive;
        EXPECT_NE(output.find("rivo: " + c.told), std::string::npos) << output;
        const std::string notified = bus.notifications();
        EXPECT_NE(notified.find(c.told), std::string::npos) << notified;
    }
    // Each titled with what failed.
    EXPECT_NE(bus.notifications().find("\"Rivo: could not start F:\\NOSUCH.EXE\""), std::string::npos) << bus.notifications();
    EXPECT_NE(bus.notifications().find("\"Rivo: drive G: holds no disc\""), std::string::npos) << bus.notifications();
}

TEST_F(DesktopStartupTest, ArgumentsThatNameNoDriveAreToldWithStatusOne)
{
    ASSERT_TRUE(bus.startNotifications());
    dataDisc();
    const std::string database = Classes() + DatabaseRecord("0", 0, "Bare", RecorderCommand("bare"), "", "\"\",\" 0\"");
    dir.write("start/RIVO.DAT", database);

    for (const std::string argument : {"Z", "E F", "data"}) {
        EXPECT_EQ(run(argument, false, 1), "") << argument;
        const std::string told = "Drive " + argument + ": does not exist. Start Rivo with the letter of a drive that holds a disc";
        EXPECT_NE(output.find("rivo: " + told), std::string::npos) << output;
        EXPECT_NE(bus.notifications().find(told), std::string::npos) << bus.notifications();
    }
    EXPECT_EQ(dir.read("start/RIVO.DAT"), database);
    EXPECT_EQ(dir.read("start/RIVO.TIP").substr(0, 11), "0,\"one\",6\r\n");
}

// An image's start-up asks nothing of udisks2, so one that never answers
// costs it nothing.
TEST_F(DesktopStartupTest, AnImageStartsWithinSecondsWhenUdisksDoesNotAnswer)
{
    if (const std::string why = FuseUnavailable(); !why.empty())
        GTEST_SKIP() << why;
    dir.write("disc/RUN.TXT", "1234567890");
    const fs::path image = MakeIsoImage(dir.path() / "disc", "GAMEDISC", dir.path() / "game.iso");
    ASSERT_TRUE(bus.startUdisks());
    ASSERT_TRUE(bus.mock({"cd-drive", "cd0", image.string(), "1", "hang"}));
    MakeDosdevices(wine, {{"e::", image.string()}});
    const auto [id, key] = identify("E");
    dir.write("start/RIVO.DAT", Classes() + DatabaseRecord(id, 0, "Game", RecorderCommand("D:\\RUN.TXT"), "D:\\", key));

    const auto began = std::chrono::steady_clock::now();
    EXPECT_NE(run("E"), "") << output;
    EXPECT_LT(std::chrono::steady_clock::now() - began, 10s);
}
