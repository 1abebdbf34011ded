// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the real `rivo --watch` process: disc images linked as drives in a
// temporary Wine prefix, discs going into a udisks2 stand-in's optical drive,
// and the recorder as each disc's program, launched once per insertion.
#include "support/DiscFixtures.h"
#include "support/PrivateBus.h"
#include "support/Process.h"
#include "support/RunFixtures.h"

#include <gtest/gtest.h>

#include <sstream>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::string Record(const std::string& title, const std::string& command, const std::string& dir,
                   const std::string& key)
{
    return DatabaseRecord("0", 0, title, command, dir, key);
}

class WatchTest : public ::testing::Test {
protected:
    TempDir dir;
    fs::path start = dir.path() / "start";
    fs::path wine = dir.path() / "wine";
    fs::path log = dir.path() / "watch.log";
    std::map<std::string, std::string> extraEnvironment {{"DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/bus"},
                                                         {"DBUS_SESSION_BUS_ADDRESS", ""}};
    std::unique_ptr<Process> watcher;

    void SetUp() override
    {
        fs::create_directories(wine / "dosdevices");
        dir.write("start/RIVO.TIP", TipsTurnedOff());
    }

    // Two known data discs, each an ISO image whose program is the recorder.
    fs::path disc(const std::string& label)
    {
        dir.write(label + "/" + label + ".TXT", label);
        return MakeIsoImage(dir.path() / label, label, dir.path() / (label + ".iso"));
    }

    void database(const std::string& entries)
    {
        dir.write("start/RIVO.DAT", FixedRecords() + entries);
    }

    void startWatcher()
    {
        std::map<std::string, std::string> environment = OffscreenRunEnvironment(dir);
        environment.insert(extraEnvironment.begin(), extraEnvironment.end());
        const std::string ready = "watching " + (wine / "dosdevices").string();
        const std::size_t before = logged(ready);
        watcher = std::make_unique<Process>(std::vector<std::string> {RIVO_BINARY, "--watch"}, start.string(),
                                            environment, log.string());
        ASSERT_TRUE(WaitFor([&] { return logged(ready) > before; })) << dir.read("watch.log");
    }

    std::size_t lines(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }
    std::size_t recorded() { return lines(dir.read("recorded.txt")); }
    std::size_t logged(const std::string& text)
    {
        const std::string log = dir.read("watch.log");
        std::size_t count = 0;
        for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++count;
        return count;
    }

    // A new link renamed over the old one: the entry is never missing.
    void relink(const fs::path& target, const std::string& entry)
    {
        const fs::path fresh = wine / "dosdevices" / (entry + ".new");
        fs::remove(fresh);
        fs::create_symlink(target, fresh);
        fs::rename(fresh, wine / "dosdevices" / entry);
    }

    // The launched programs stay running until release().
    fs::path hold = dir.path() / "hold";
    void holdPrograms()
    {
        dir.write("hold", "");
        extraEnvironment["RIVO_RECORD_HOLD"] = hold.string();
    }
    // Ends the held programs and waits until none of this test's is left
    // (another test's may still run beside it).
    void release()
    {
        fs::remove(hold);
        EXPECT_TRUE(WaitFor([this] { return RunningWithEnvironment(RecorderCommand(""), "RIVO_RECORD_HOLD", hold.string()) == 0; }));
    }
};

TEST_F(WatchTest, AnImageLinkedAsADriveLaunchesOnceAndWhatWasInStaysAlone)
{
    const fs::path one = disc("ONE");
    const fs::path two = disc("TWO");
    database(Record("One", RecorderCommand("one"), "", "\"ONE\",\" 3\"") + Record("Two", RecorderCommand("two"), "", "\"TWO\",\" 3\""));
    fs::create_symlink(one, wine / "dosdevices/e::");
    startWatcher();

    // Linked, then re-linked many times in a burst: one insertion.
    for (int i = 0; i < 20; ++i) {
        fs::remove(wine / "dosdevices/f::");
        fs::create_symlink(two, wine / "dosdevices/f::");
        std::this_thread::sleep_for(5ms);
    }
    // Every drive is looked at in one pass, in the order of their letters:
    // once Z's entry is logged, whatever the burst was to start has been
    // logged before it, and the disc already in was left alone.
    dir.write("notes.txt", "no disc");
    relink(dir.path() / "notes.txt", "z::");
    ASSERT_TRUE(WaitFor([this] { return logged("notes.txt as its medium, which is no disc") == 1; })) << dir.read("watch.log");
    EXPECT_EQ(logged("starting rivo"), 1u) << dir.read("watch.log");
    EXPECT_TRUE(WaitFor([this] { return recorded() == 1; })) << dir.read("watch.log");
    EXPECT_EQ(dir.read("recorded.txt"), start.string() + "|two\n") << dir.read("watch.log");

    // A dangling link is no medium; re-linked to a disc it is the next insertion.
    fs::remove(wine / "dosdevices/e::");
    fs::create_symlink(dir.path() / "gone.iso", wine / "dosdevices/e::");
    ASSERT_TRUE(WaitFor([this] { return logged("gone.iso as its medium, which is no disc") == 1; })) << dir.read("watch.log");
    fs::remove(wine / "dosdevices/e::");
    fs::create_symlink(one, wine / "dosdevices/e::");
    EXPECT_TRUE(WaitFor([this] { return recorded() == 2; })) << dir.read("watch.log");
    EXPECT_EQ(dir.read("recorded.txt"), start.string() + "|two\n" + start.string() + "|one\n");

    const std::string logged = dir.read("watch.log");
    EXPECT_NE(logged.find("there is no system bus yet: optical drives are watched once /nonexistent/bus answers"),
              std::string::npos) << logged;
    EXPECT_EQ(logged.find("there is no system bus"), logged.rfind("there is no system bus"));
    EXPECT_NE(logged.find("drive F: now holds " + two.string() + ", starting rivo F"), std::string::npos) << logged;
}

TEST_F(WatchTest, ADiscGoingIntoAnOpticalDriveIsMountedAndLaunchedOncePerInsertion)
{
    PrivateBus bus(dir.path() / "bus");
    if (!bus.ready())
        GTEST_SKIP() << "needs dbus-daemon and python3-dbusmock";
    const fs::path one = disc("ONE");
    const fs::path two = disc("TWO");
    database(Record("One", RecorderCommand("one"), "", "\"ONE\",\" 3\"") +
             Record("Two", RecorderCommand("two D:\\TWO.TXT"), "D:\\", "\"TWO\",\" 3\""));
    const fs::path mounted = dir.path() / "media/TWO";
    fs::create_directories(mounted);
    ASSERT_TRUE(bus.startUdisks());
    // The stand-in's block devices are the images themselves, so that the
    // start-up can read what udisks2 names as the device.
    ASSERT_TRUE(bus.mock({"cd-drive", "cd0", one.string(), "1", (dir.path() / "media/ONE").string()}));
    ASSERT_TRUE(bus.mock({"cd-drive", "cd1", two.string(), "0", mounted.string()}));
    extraEnvironment = bus.environment();
    startWatcher();
    ASSERT_TRUE(WaitFor([this] { return dir.read("watch.log").find("watching 2 optical drive(s)") != std::string::npos; }))
        << dir.read("watch.log");

    ASSERT_TRUE(bus.mock({"media", "cd1", "1"}));
    EXPECT_TRUE(WaitFor([this] { return recorded() == 1; })) << dir.read("watch.log");
    // The same medium reported again is no new insertion; out and in again
    // is (counted at the end: udisks2's signals are taken in turn, so each
    // start the repeat would have made is logged before the next one).
    ASSERT_TRUE(bus.mock({"media", "cd1", "1"}));
    ASSERT_TRUE(WaitFor([this, &two] {
        return dir.read("watch.log").find("the start-up for " + two.string() + " ended") != std::string::npos;
    }));
    ASSERT_TRUE(bus.mock({"media", "cd1", "0"}));
    ASSERT_TRUE(bus.mock({"media", "cd1", "1"}));
    EXPECT_TRUE(WaitFor([this] { return recorded() == 2; })) << dir.read("watch.log");

    // A drive that comes with a disc in it (a USB drive plugged in) is an insertion too.
    ASSERT_TRUE(bus.mock({"cd-drive", "usb0", one.string(), "1", (dir.path() / "media/ONE").string()}));
    EXPECT_TRUE(WaitFor([this] { return recorded() == 3; })) << dir.read("watch.log");

    // The stand-in's devices being image files, each start-up mounts its
    // own view of the image (a real optical disc is mounted by udisks2).
    std::istringstream lines(dir.read("recorded.txt"));
    std::vector<std::string> recordedLines;
    for (std::string line; std::getline(lines, line);)
        recordedLines.push_back(line);
    ASSERT_EQ(recordedLines.size(), 3u) << dir.read("recorded.txt");
    const std::string views = (dir.path() / "run/rivo/view-D-").string();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(recordedLines[i].rfind(views, 0), 0u) << recordedLines[i];
        EXPECT_TRUE(recordedLines[i].ends_with("|two|D:\\TWO.TXT")) << recordedLines[i];
    }
    EXPECT_EQ(recordedLines[2], start.string() + "|one") << dir.read("watch.log");
    EXPECT_EQ(logged("a disc went into " + two.string()), 2u) << dir.read("watch.log");
}

TEST_F(WatchTest, ADiscChangedWhileItsProgramRunsIsToldAndNotStartedAgain)
{
    PrivateBus bus(dir.path() / "bus");
    if (!bus.ready() || !bus.startNotifications())
        GTEST_SKIP() << "needs dbus-daemon and python3-dbusmock";
    const fs::path one = disc("ONE");
    const fs::path two = disc("TWO");
    database(Record("One", RecorderCommand("one"), "", "\"ONE\",\" 3\"") + Record("Two", RecorderCommand("two"), "", "\"TWO\",\" 3\""));
    extraEnvironment = bus.environment();
    holdPrograms();
    startWatcher();

    relink(one, "e::");
    ASSERT_TRUE(WaitFor([this] { return recorded() == 1 && logged("the start-up for E ended") == 1; })) << dir.read("watch.log");

    // Disc 2 in drive E while disc 1's program runs: told, not started
    // (linked a moment later: re-links a quarter of a second apart are one
    // change; a sleep only gets longer on a busy machine).
    std::this_thread::sleep_for(300ms);
    relink(two, "e::");
    ASSERT_TRUE(WaitFor([this] { return logged("Drive E: now holds Two, while the program started from it still runs") == 1; }))
        << dir.read("watch.log");
    EXPECT_TRUE(WaitFor([&bus] { return bus.notifications().find("Drive E: now holds Two.") != std::string::npos; }))
        << bus.notifications();

    // What was launched is known to a watcher started afresh; a re-linked
    // root folder is a change too.
    watcher.reset();
    startWatcher();
    relink(dir.path() / "ONE", "e:");
    ASSERT_TRUE(WaitFor([this] { return logged("Drive E: now holds ") == 2; })) << dir.read("watch.log");
    EXPECT_EQ(logged("starting rivo E"), 1u) << dir.read("watch.log");

    // Once the program has ended, the next disc starts again (a quarter of
    // a second after the last change, or it would be part of it).
    release();
    std::this_thread::sleep_for(300ms);
    fs::remove(wine / "dosdevices/e:");
    relink(two, "e::");
    EXPECT_TRUE(WaitFor([this] { return recorded() == 2; })) << dir.read("watch.log");
    EXPECT_EQ(dir.read("recorded.txt"), start.string() + "|one\n" + start.string() + "|two\n");
    EXPECT_EQ(logged("starting rivo E"), 2u) << dir.read("watch.log");
}

TEST_F(WatchTest, AnEntryThatNamesNoDiscStartsNothing)
{
    const fs::path folder = dir.path() / "folder";
    fs::create_directories(folder);
    dir.write("notes.txt", "no disc at all, only text that is longer than nothing");
    ASSERT_EQ(mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
    database("");
    startWatcher();
    const std::vector<fs::path> targets {dir.path() / "fifo", "/dev/zero", "/dev/null", folder, dir.path() / "notes.txt"};
    char letter = 'g';
    for (const fs::path& target : targets) {
        relink(target, std::string(1, letter++) + "::");
        EXPECT_TRUE(WaitFor([&] { return logged(target.string() + " as its medium, which is no disc") == 1; }))
            << target << "\n" << dir.read("watch.log");
    }
    EXPECT_EQ(logged("starting rivo"), 0u) << dir.read("watch.log");
    ASSERT_TRUE(watcher->started());
    EXPECT_FALSE(watcher->wait(0ms)) << "the watcher still runs";
}

// Every time a thread of the process was switched to: an idle process that
// no timer wakes is not switched to at all.
long long Wakeups(int pid)
{
    long long total = 0;
    for (const fs::directory_entry& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);)
            if (line.find("ctxt_switches:") != std::string::npos)
                total += std::stoll(line.substr(line.find(':') + 1));
    }
    return total;
}

TEST_F(WatchTest, TheIdleWatcherSleeps)
{
    PrivateBus bus(dir.path() / "bus");
    if (!bus.ready())
        GTEST_SKIP() << "needs dbus-daemon";
    extraEnvironment = bus.environment();
    // Nor does a dosdevices folder that is not there yet need a look now and then.
    fs::remove_all(wine);
    database(Record("One", RecorderCommand("one"), "", "\"ONE\",\" 3\""));
    std::map<std::string, std::string> environment = OffscreenRunEnvironment(dir);
    environment.insert(extraEnvironment.begin(), extraEnvironment.end());
    watcher = std::make_unique<Process>(std::vector<std::string> {RIVO_BINARY, "--watch"}, start.string(),
                                        environment, log.string());
    ASSERT_TRUE(WaitFor([this] { return logged("udisks2 does not answer") == 1; })) << dir.read("watch.log");
    // Once it has settled (not switched to for a tenth of a second), it stays asleep.
    long long settled = -1;
    ASSERT_TRUE(WaitFor([&] {
        const long long now = Wakeups(watcher->pid());
        std::this_thread::sleep_for(100ms);
        settled = Wakeups(watcher->pid());
        return settled == now;
    })) << "the watcher never falls asleep";
    const long long before = settled;
    std::this_thread::sleep_for(2500ms);
    EXPECT_EQ(Wakeups(watcher->pid()), before);

    // The folder made later is watched all the same.
    const fs::path one = disc("ONE");
    fs::create_directories(wine / "dosdevices");
    relink(one, "e::");
    EXPECT_TRUE(WaitFor([this] { return recorded() == 1; })) << dir.read("watch.log");
}

// The system bus (and udisks2 on it) started after the watcher: the
// watcher waits for its socket without waking, and then watches optical
// drives as if the bus had been there from the start.
TEST_F(WatchTest, ASystemBusThatComesAfterTheWatcherIsFollowed)
{
    const fs::path one = disc("ONE");
    database(Record("One", RecorderCommand("one"), "", "\"ONE\",\" 3\""));
    const fs::path busFolder = dir.path() / "bus";
    extraEnvironment = {{"DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + (busFolder / "bus").string()}, {"DBUS_SESSION_BUS_ADDRESS", ""}};
    startWatcher();
    ASSERT_TRUE(WaitFor([this] { return logged("there is no system bus yet") == 1; })) << dir.read("watch.log");
    long long settled = -1;
    ASSERT_TRUE(WaitFor([&] {
        const long long now = Wakeups(watcher->pid());
        std::this_thread::sleep_for(100ms);
        settled = Wakeups(watcher->pid());
        return settled == now;
    })) << "the watcher never falls asleep";
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(Wakeups(watcher->pid()), settled) << "nothing wakes it while there is no bus";

    PrivateBus bus(busFolder);
    if (!bus.ready() || !bus.startUdisks())
        GTEST_SKIP() << "needs dbus-daemon and python3-dbusmock";
    ASSERT_TRUE(WaitFor([this] { return logged("the system bus is there now") == 1; })) << dir.read("watch.log");
    ASSERT_TRUE(bus.mock({"cd-drive", "cd0", one.string(), "0", (dir.path() / "media").string()}));
    ASSERT_TRUE(WaitFor([this] { return logged("optical drive(s) through udisks2") >= 1; })) << dir.read("watch.log");
    ASSERT_TRUE(bus.mock({"media", "cd0", "1"}));
    EXPECT_TRUE(WaitFor([this] { return recorded() == 1; })) << dir.read("watch.log");
    EXPECT_EQ(logged("a disc went into " + one.string()), 1u) << dir.read("watch.log");
}

TEST_F(WatchTest, ADiscSwappedWithNoEmptyPhaseIsSeen)
{
    PrivateBus bus(dir.path() / "bus");
    if (!bus.ready() || !bus.startNotifications() || !bus.startUdisks())
        GTEST_SKIP() << "needs dbus-daemon and python3-dbusmock";
    const fs::path one = disc("ONE");
    const fs::path two = disc("TWO");
    database(Record("One", RecorderCommand("one"), "", "\"ONE\",\" 3\"") + Record("Two", RecorderCommand("two"), "", "\"TWO\",\" 3\""));
    // The drive's device shows whichever disc the link names.
    const fs::path device = dir.path() / "sr0";
    fs::create_symlink(one, device);
    ASSERT_TRUE(bus.mock({"cd-drive", "cd0", device.string(), "0", (dir.path() / "media").string()}));
    ASSERT_TRUE(bus.mock({"swap", "cd0", "ONE", "2026-01-01-00-00-00-01"}));
    extraEnvironment = bus.environment();
    holdPrograms();
    startWatcher();
    ASSERT_TRUE(WaitFor([this] { return logged("watching 1 optical drive(s)") == 1; })) << dir.read("watch.log");

    ASSERT_TRUE(bus.mock({"media", "cd0", "1"}));
    ASSERT_TRUE(WaitFor([this] { return recorded() == 1 && logged("ended with exit status") == 1; })) << dir.read("watch.log");

    // Disc 2 goes in with no empty phase: udisks2 tells a new IdUUID only.
    fs::remove(device);
    fs::create_symlink(two, device);
    ASSERT_TRUE(bus.mock({"swap", "cd0", "TWO", "2026-01-01-00-00-00-02"}));
    ASSERT_TRUE(WaitFor([this] { return logged("now holds Two, while the program started from it still runs") == 1; }))
        << dir.read("watch.log");
    EXPECT_TRUE(WaitFor([&bus] { return bus.notifications().find(": now holds Two.") != std::string::npos; }));
    EXPECT_EQ(logged("a disc went into " + device.string()), 1u) << dir.read("watch.log");

    // After the program has ended, a swap is a new start.
    release();
    fs::remove(device);
    fs::create_symlink(one, device);
    ASSERT_TRUE(bus.mock({"swap", "cd0", "ONE", "2026-01-01-00-00-00-01"}));
    EXPECT_TRUE(WaitFor([this] { return recorded() == 2; })) << dir.read("watch.log");
    EXPECT_EQ(logged("a disc went into " + device.string()), 2u) << dir.read("watch.log");
}

TEST_F(WatchTest, UdisksGoingAwayIsFollowedAndTheBusGoingAwayEndsTheWatchWithAFailure)
{
    PrivateBus bus(dir.path() / "bus");
    if (!bus.ready() || !bus.startUdisks())
        GTEST_SKIP() << "needs dbus-daemon and python3-dbusmock";
    const fs::path one = disc("ONE");
    database(Record("One", RecorderCommand("one"), "", "\"ONE\",\" 3\""));
    ASSERT_TRUE(bus.mock({"cd-drive", "cd0", one.string(), "0", (dir.path() / "media").string()}));
    extraEnvironment = bus.environment();
    startWatcher();
    ASSERT_TRUE(WaitFor([this] { return logged("watching 1 optical drive(s)") == 1; })) << dir.read("watch.log");

    // udisks2 restarts: the drives are listed again and the next disc is seen.
    bus.stopMocks();
    ASSERT_TRUE(WaitFor([this] { return logged("udisks2 has gone away") == 1; })) << dir.read("watch.log");
    ASSERT_TRUE(bus.startUdisks());
    ASSERT_TRUE(bus.mock({"cd-drive", "cd0", one.string(), "0", (dir.path() / "media").string()}));
    ASSERT_TRUE(bus.mock({"media", "cd0", "1"}));
    EXPECT_TRUE(WaitFor([this] { return recorded() == 1; })) << dir.read("watch.log");

    // The system bus restarts: the watch ends with a failure, and the
    // watcher started again (as its unit does) sees the next disc.
    ASSERT_TRUE(bus.restart());
    EXPECT_EQ(watcher->wait(30s), std::optional<int>(1)) << dir.read("watch.log");
    EXPECT_EQ(logged("the system bus has gone away"), 1u) << dir.read("watch.log");
    ASSERT_TRUE(bus.startUdisks());
    ASSERT_TRUE(bus.mock({"cd-drive", "cd0", one.string(), "0", (dir.path() / "media").string()}));
    const std::size_t listed = logged("optical drive(s) through udisks2");
    startWatcher();
    ASSERT_TRUE(WaitFor([&] { return logged("optical drive(s) through udisks2") > listed; })) << dir.read("watch.log");
    ASSERT_TRUE(bus.mock({"media", "cd0", "1"}));
    EXPECT_TRUE(WaitFor([this] { return recorded() == 2; })) << dir.read("watch.log");
}

} // namespace
