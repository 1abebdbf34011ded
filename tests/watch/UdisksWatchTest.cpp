// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the watch of optical drives against the udisks2 stand-in on a
// private system bus (tests/support/busmock.py, which signals as udisksd
// does): a disc already in is left alone, a disc going in is one insertion
// however often udisks2 says so, out and in again is another, a disc swapped
// with no empty phase is one, a drive plugged in with a disc is one, and a
// udisks2 that restarts is watched again.
#include "watch/UdisksWatch.h"

#include "support/PrivateBus.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace rivo;

namespace {

class UdisksWatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bus = std::make_unique<PrivateBus>(dir.path() / "bus");
        if (!bus->ready() || !bus->startUdisks())
            GTEST_SKIP() << "needs dbus-daemon and python3-dbusmock";
        for (const auto& [name, value] : bus->environment())
            setenv(name.c_str(), value.c_str(), 1);
        ASSERT_GE(sd_event_new(&events), 0);
        one = dir.write("sr0", "disc").string();
        two = dir.write("sr1", "disc").string();
        ASSERT_TRUE(bus->mock({"cd-drive", "cd0", one, "1", (dir.path() / "media/ONE").string()}));
        ASSERT_TRUE(bus->mock({"cd-drive", "cd1", two, "0", (dir.path() / "media/TWO").string()}));
    }
    void TearDown() override
    {
        watch.reset();
        if (events)
            sd_event_unref(events);
    }

    void start()
    {
        watch = std::make_unique<UdisksWatch>(events, [this](const std::string& device) { inserted.push_back(device); });
    }
    // Runs the loop until `count` insertions have been told, for at most 10 s.
    bool runUntilInserted(std::size_t count)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (inserted.size() < count && std::chrono::steady_clock::now() < end)
            sd_event_run(events, 50000);
        return inserted.size() >= count;
    }
    // A stand-in's change has reached the watch once the loop has handled
    // every message that came before a call of ours answered: the bus keeps
    // a connection's messages in order.
    void runUntilIdle()
    {
        for (int round = 0; round < 100 && sd_event_run(events, 200000) > 0; ++round) {
        }
    }

    TempDir dir;
    std::unique_ptr<PrivateBus> bus;
    sd_event* events = nullptr;
    std::unique_ptr<UdisksWatch> watch;
    std::vector<std::string> inserted;
    std::string one;
    std::string two;
};

TEST_F(UdisksWatchTest, ADiscGoingInIsOneInsertionAndOutAndInAgainIsAnother)
{
    start();
    runUntilIdle();
    EXPECT_TRUE(inserted.empty()) << "the disc already in drive cd0 was told";

    ASSERT_TRUE(bus->mock({"media", "cd1", "1"}));
    ASSERT_TRUE(runUntilInserted(1));
    EXPECT_EQ(inserted.back(), two);
    ASSERT_TRUE(bus->mock({"media", "cd1", "1"}));
    runUntilIdle();
    EXPECT_EQ(inserted.size(), 1u) << "the same medium told again was taken for a new one";

    ASSERT_TRUE(bus->mock({"media", "cd1", "0"}));
    ASSERT_TRUE(bus->mock({"media", "cd1", "1"}));
    ASSERT_TRUE(runUntilInserted(2));
    EXPECT_EQ(inserted.back(), two);
}

TEST_F(UdisksWatchTest, ADiscSwappedWithoutAnEmptyPhaseAndADrivePluggedInWithADiscAreInsertions)
{
    ASSERT_TRUE(bus->mock({"swap", "cd0", "ONE", "2027-01-04-00-00-00-01"}));
    start();
    runUntilIdle();
    ASSERT_TRUE(bus->mock({"swap", "cd0", "OTHER", "2027-01-04-00-00-00-02"}));
    ASSERT_TRUE(runUntilInserted(1));
    EXPECT_EQ(inserted.back(), one);

    const std::string usb = dir.write("sr2", "disc").string();
    ASSERT_TRUE(bus->mock({"cd-drive", "usb0", usb, "1", (dir.path() / "media/USB").string()}));
    ASSERT_TRUE(runUntilInserted(2));
    EXPECT_EQ(inserted.back(), usb);
}

TEST_F(UdisksWatchTest, AUdisksThatRestartsIsWatchedAgain)
{
    start();
    runUntilIdle();
    bus->stopMocks();
    runUntilIdle();
    ASSERT_TRUE(bus->startUdisks());
    ASSERT_TRUE(bus->mock({"cd-drive", "cd1", two, "0", (dir.path() / "media/TWO").string()}));
    runUntilIdle();
    EXPECT_TRUE(inserted.empty());
    ASSERT_TRUE(bus->mock({"media", "cd1", "1"}));
    ASSERT_TRUE(runUntilInserted(1));
    EXPECT_EQ(inserted.back(), two);
}

} // namespace
