// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the real `rivo --watch` process: disc images linked as drives in a
// temporary Wine prefix, discs going into a udisks2 stand-in's optical drive,
// and the recorder as each disc's program, launched once per insertion.
#include "platform/DiscFixtures.h"
#include "support/PrivateBus.h"
#include "support/Process.h"
#include "support/RunFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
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
        watcher = std::make_unique<Process>(std::vector<std::string> {RIVO_BINARY, "--watch"}, start.string(),
                                            environment, log.string());
        ASSERT_TRUE(waitFor([this] { return dir.read("watch.log").find("watching " + (wine / "dosdevices").string()) != std::string::npos; }))
            << dir.read("watch.log");
    }

    template <typename Condition>
    bool waitFor(Condition condition, std::chrono::milliseconds limit = 5s)
    {
        for (auto waited = 0ms; waited < limit; waited += 25ms) {
            if (condition())
                return true;
            std::this_thread::sleep_for(25ms);
        }
        return condition();
    }

    std::size_t lines(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }
    std::size_t recorded() { return lines(dir.read("recorded.txt")); }
};

TEST_F(WatchTest, AnImageLinkedAsADriveLaunchesOnceAndWhatWasInStaysAlone)
{
    const fs::path one = disc("ONE");
    const fs::path two = disc("TWO");
    database(Record("One", RecorderCommand("one"), "", "\"ONE\",\" 3\"") + Record("Two", RecorderCommand("two"), "", "\"TWO\",\" 3\""));
    fs::create_symlink(one, wine / "dosdevices/e::");
    startWatcher();

    std::this_thread::sleep_for(1s);
    EXPECT_EQ(recorded(), 0u) << "the disc already in is left alone";

    // Linked, then re-linked many times in a burst: one insertion.
    for (int i = 0; i < 20; ++i) {
        fs::remove(wine / "dosdevices/f::");
        fs::create_symlink(two, wine / "dosdevices/f::");
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_TRUE(waitFor([this] { return recorded() == 1; })) << dir.read("watch.log");
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(dir.read("recorded.txt"), start.string() + "|two\n") << dir.read("watch.log");

    // A dangling link is no medium; re-linked to a disc it is the next insertion.
    fs::remove(wine / "dosdevices/e::");
    fs::create_symlink(dir.path() / "gone.iso", wine / "dosdevices/e::");
    std::this_thread::sleep_for(600ms);
    fs::remove(wine / "dosdevices/e::");
    fs::create_symlink(one, wine / "dosdevices/e::");
    EXPECT_TRUE(waitFor([this] { return recorded() == 2; })) << dir.read("watch.log");
    EXPECT_EQ(dir.read("recorded.txt"), start.string() + "|two\n" + start.string() + "|one\n");

    const std::string logged = dir.read("watch.log");
    EXPECT_NE(logged.find("there is no system bus: optical drives are not watched"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("optical drives are not watched"), logged.rfind("optical drives are not watched"));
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
    ASSERT_TRUE(waitFor([this] { return dir.read("watch.log").find("watching 2 optical drive(s)") != std::string::npos; }))
        << dir.read("watch.log");

    ASSERT_TRUE(bus.mock({"media", "cd1", "1"}));
    EXPECT_TRUE(waitFor([this] { return recorded() == 1; })) << dir.read("watch.log");
    // The same medium reported again is no new insertion; out and in again is.
    ASSERT_TRUE(bus.mock({"media", "cd1", "1"}));
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(recorded(), 1u) << dir.read("watch.log");
    ASSERT_TRUE(waitFor([this, &two] {
        return dir.read("watch.log").find("the start-up for " + two.string() + " ended") != std::string::npos;
    }));
    ASSERT_TRUE(bus.mock({"media", "cd1", "0"}));
    ASSERT_TRUE(bus.mock({"media", "cd1", "1"}));
    EXPECT_TRUE(waitFor([this] { return recorded() == 2; })) << dir.read("watch.log");

    // A drive that comes with a disc in it (a USB drive plugged in) is an insertion too.
    ASSERT_TRUE(bus.mock({"cd-drive", "usb0", one.string(), "1", (dir.path() / "media/ONE").string()}));
    EXPECT_TRUE(waitFor([this] { return recorded() == 3; })) << dir.read("watch.log");

    const std::string line = mounted.string() + "|two|D:\\TWO.TXT\n";
    EXPECT_EQ(dir.read("recorded.txt"), line + line + start.string() + "|one\n") << dir.read("watch.log");
    EXPECT_NE(bus.udisksCalls().find("Mount"), std::string::npos);
}

} // namespace
