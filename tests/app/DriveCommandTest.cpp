// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the real `rivo --insert` and `rivo --eject`: disc images put in a
// drive of a temporary Wine prefix while the program started from it runs
// (the recorder, kept running with its folder on the disc), loop-mounted by
// the udisks2 stand-in, which refuses to unmount a busy mount as the kernel
// does; the watcher frees what the run mounted once the program has ended.
#include "support/DiscFixtures.h"
#include "support/PrivateBus.h"
#include "support/Process.h"
#include "support/RunFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class DriveCommandTest : public ::testing::Test {
protected:
    TempDir dir;
    fs::path start = dir.path() / "start";
    fs::path dosdevices = dir.path() / "wine/dosdevices";
    std::map<std::string, std::string> environment = OffscreenRunEnvironment(dir);

    void SetUp() override
    {
        fs::create_directories(dosdevices);
        dir.write("start/RIVO.TIP", TipsTurnedOff());
        environment["DBUS_SYSTEM_BUS_ADDRESS"] = "unix:path=/nonexistent/bus";
        environment["DBUS_SESSION_BUS_ADDRESS"] = "";
    }

    // A known data disc: an ISO image, and the folder its mount shows.
    fs::path disc(const std::string& label)
    {
        dir.write(label + "/" + label + ".TXT", label);
        dir.write("mounts/" + label + "/" + label + ".TXT", label);
        return MakeIsoImage(dir.path() / label, label, dir.path() / (label + ".iso"));
    }

    RunResult rivo(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> argv {RIVO_BINARY};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return RunProgram(argv, start.string(), environment);
    }

    std::string target(const std::string& entry)
    {
        std::error_code ec;
        return fs::read_symlink(dosdevices / entry, ec).string();
    }
};

TEST_F(DriveCommandTest, BadInputIsToldAndTouchesNoLink)
{
    const fs::path one = disc("ONE");
    fs::create_symlink(one, dosdevices / "e::");
    fs::create_symlink(dir.path() / "ONE", dosdevices / "e:");
    dir.write("notes.txt", "no disc at all");
    fs::create_directories(dir.path() / "folder");
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string message;
    } cases[] = {
        {{"--insert", "1", one.string()}, 2, "\"1\" is not a drive letter (A to Z)"},
        {{"--insert", "EE", one.string()}, 2, "\"EE\" is not a drive letter (A to Z)"},
        {{"--insert", "E", (dir.path() / "gone.iso").string()}, 1, "gone.iso\" does not exist"},
        {{"--insert", "E", (dir.path() / "folder").string()}, 2, "folder\" is a folder, not a disc image"},
        {{"--insert", "E", (dir.path() / "notes.txt").string()}, 2, "notes.txt\" is not a disc image"},
        {{"--insert", "E"}, 2, "--insert needs a drive letter and a disc image"},
        {{"--eject", "#"}, 2, "\"#\" is not a drive letter (A to Z)"},
        {{"--eject", "Q"}, 1, "Drive Q: does not exist. Eject a drive that holds a disc."},
    };
    for (const auto& c : cases) {
        const RunResult result = rivo(c.arguments);
        EXPECT_EQ(result.exitCode, c.status) << result.output;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
        EXPECT_EQ(target("e::"), one.string());
        EXPECT_EQ(target("e:"), (dir.path() / "ONE").string());
    }
}

TEST_F(DriveCommandTest, WithoutUdisksTheImageIsLinkedAndEjectedByItsLinks)
{
    const fs::path one = disc("ONE");
    const fs::path two = disc("TWO");
    dir.write("start/RIVO.DAT", FixedRecords() + DatabaseRecord("0", 0, "Two", "true", "", "\"TWO\",\" 3\""));
    fs::create_symlink(one, dosdevices / "e::");
    fs::create_symlink(dir.path() / "ONE", dosdevices / "e:");

    const RunResult inserted = rivo({"--insert", "e:", two.string()});
    EXPECT_EQ(inserted.exitCode, 0) << inserted.output;
    EXPECT_NE(inserted.output.find("Drive E: now holds Two."), std::string::npos) << inserted.output;
    EXPECT_EQ(target("e::"), two.string());
    EXPECT_FALSE(fs::is_symlink(dosdevices / "e:")) << "the old disc's folder is not the new disc's";

    const RunResult ejected = rivo({"--eject", "E"});
    EXPECT_EQ(ejected.exitCode, 0) << ejected.output;
    EXPECT_FALSE(fs::is_symlink(dosdevices / "e::"));
    EXPECT_EQ(rivo({"--eject", "E"}).exitCode, 1) << "nothing left to eject";
}

TEST_F(DriveCommandTest, EverySpellingOfADriveLetterNamesTheDrive)
{
    const fs::path one = disc("ONE");
    dir.write("start/RIVO.DAT", FixedRecords());
    // A folder named E where the command runs is no drive.
    fs::create_directories(start / "E");

    const RunResult inserted = rivo({"--insert", "e:\\", one.string()});
    EXPECT_EQ(inserted.exitCode, 0) << inserted.output;
    EXPECT_EQ(target("e::"), one.string());
    const RunResult ejected = rivo({"--eject", "E:"});
    EXPECT_EQ(ejected.exitCode, 0) << ejected.output;
    EXPECT_FALSE(fs::is_symlink(dosdevices / "e::"));
    EXPECT_NE(rivo({"--eject", "e"}).output.find("Drive E: does not exist"), std::string::npos);
}

TEST_F(DriveCommandTest, AnImagePutInWhileItsProgramRunsIsSeenAndTheOldOneGoesOnceUnused)
{
    PrivateBus bus(dir.path() / "bus");
    if (!bus.ready() || !bus.startUdisks() || !bus.startNotifications())
        GTEST_SKIP() << "needs dbus-daemon and python3-dbusmock";
    ASSERT_TRUE(bus.mock({"loop", (dir.path() / "mounts/{name}").string()}));
    for (const auto& [name, value] : bus.environment())
        environment[name] = value;
    const fs::path one = disc("ONE");
    const fs::path two = disc("TWO");
    dir.write("start/RIVO.DAT", FixedRecords() +
                                    DatabaseRecord("0", 0, "One", RecorderCommand("one"), "E:\\", "\"ONE\",\" 3\"") +
                                    DatabaseRecord("0", 0, "Two", RecorderCommand("two"), "E:\\", "\"TWO\",\" 3\""));
    dir.write("hold", "");
    environment["RIVO_RECORD_HOLD"] = (dir.path() / "hold").string();
    Process watcher({RIVO_BINARY, "--watch"}, start.string(), environment, (dir.path() / "watch.log").string());
    ASSERT_TRUE(WaitFor([this] { return dir.read("watch.log").find("optical drive(s)") != std::string::npos; }))
        << dir.read("watch.log");

    // Disc 1 put in, and its program started from it: its folder is on the disc.
    const RunResult first = rivo({"--insert", "E", one.string()});
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(target("e:"), (dir.path() / "mounts/ONE").string());
    EXPECT_EQ(target("e::"), one.string());
    ASSERT_TRUE(WaitFor([this] { return dir.read("watch.log").find("starting rivo E") != std::string::npos; }))
        << dir.read("watch.log");
    ASSERT_TRUE(WaitFor([this] { return dir.read("recorded.txt") == (dir.path() / "mounts/ONE").string() + "|one\n"; }))
        << dir.read("recorded.txt") << dir.read("watch.log");

    // Disc 2 while it runs: a reader through the drive's link sees it at
    // once; disc 1's busy mount stays until the program has ended. (A moment
    // later: the watcher takes re-links a quarter of a second apart as one.)
    std::this_thread::sleep_for(300ms);
    const RunResult second = rivo({"--insert", "E", two.string()});
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_NE(second.output.find("Drive E: now holds Two."), std::string::npos) << second.output;
    EXPECT_NE(second.output.find(one.string() + " stays mounted until nothing uses it"), std::string::npos)
        << second.output;
    EXPECT_EQ(dir.read("wine/dosdevices/e:/TWO.TXT"), "TWO");
    EXPECT_TRUE(WaitFor([&bus] { return bus.notifications().find("Drive E: now holds Two.") != std::string::npos; }))
        << bus.notifications();
    EXPECT_TRUE(WaitFor([this, &two] {
        return dir.read("watch.log").find("drive E: now holds " + two.string() + ", as rivo --insert has told") !=
               std::string::npos;
    })) << dir.read("watch.log");
    // The watcher's answer to the change is that line: nothing more is told.
    const std::string told = bus.notifications();
    EXPECT_EQ(told.find("now holds Two."), told.rfind("now holds Two.")) << "told once:\n" << told;
    EXPECT_EQ(dir.read("recorded.txt"), (dir.path() / "mounts/ONE").string() + "|one\n") << dir.read("watch.log");

    // A busy drive is told with what holds it, and stays as it is.
    Process holder({"sleep", "30"}, (dir.path() / "mounts/TWO").string());
    ASSERT_TRUE(WaitFor([&] { return fs::read_symlink("/proc/" + std::to_string(holder.pid()) + "/cwd") == dir.path() / "mounts/TWO"; }));
    const RunResult busy = rivo({"--eject", "E"});
    EXPECT_EQ(busy.exitCode, 1) << busy.output;
    EXPECT_NE(busy.output.find("The disc in drive E: is busy, used by " + std::to_string(holder.pid()) + " (sleep)"),
              std::string::npos) << busy.output;
    EXPECT_EQ(target("e::"), two.string());
    holder.kill();

    // The program ends: what the run mounted is unmounted.
    fs::remove(dir.path() / "hold");
    EXPECT_TRUE(WaitFor([this, &one, &two] {
        const std::string log = dir.read("watch.log");
        return log.find(one.string() + " is unmounted") != std::string::npos &&
               log.find(two.string() + " is unmounted") != std::string::npos;
    })) << dir.read("watch.log") << bus.udisksCalls();
    const std::string calls = bus.udisksCalls();
    EXPECT_NE(calls.find("LoopSetup"), std::string::npos) << calls;
    EXPECT_NE(calls.find("Unmount"), std::string::npos) << calls;

    // Ejected, the drive is empty.
    const RunResult ejected = rivo({"--eject", "E"});
    EXPECT_EQ(ejected.exitCode, 0) << ejected.output;
    EXPECT_FALSE(fs::is_symlink(dosdevices / "e::"));
    EXPECT_FALSE(fs::is_symlink(dosdevices / "e:"));
}

} // namespace
