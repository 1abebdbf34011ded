// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the udisks2 client against a stand-in on a private bus that answers
// as udisksd does (tests/support/busmock.py): an optical disc mounted, or
// refused with udisks2's own error name; an image mounted over a read-only
// loop device that goes with the release; a release refused while the mount
// is in use, known by udisks2's DeviceBusy; no udisks2 at all.
#include "platform/bus/Udisks2.h"

#include "support/PrivateBus.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

using namespace rivo;
namespace fs = std::filesystem;

namespace {

class Udisks2Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        bus = std::make_unique<PrivateBus>(dir.path() / "bus");
        if (!bus->ready() || !bus->startUdisks())
            GTEST_SKIP() << "needs dbus-daemon and python3-dbusmock";
        for (const auto& [name, value] : bus->environment())
            setenv(name.c_str(), value.c_str(), 1);
        system = OpenSystemBus();
        ASSERT_TRUE(system.connected());
    }

    TempDir dir;
    std::unique_ptr<PrivateBus> bus;
    BusConnection system;
};

TEST_F(Udisks2Test, AnOpticalDiscIsMountedAndARefusalKeepsUdisksOwnWordsAndName)
{
    const fs::path disc = dir.write("sr0", "disc");
    const fs::path refused = dir.write("sr1", "disc");
    const fs::path point = dir.path() / "media" / "GAME";
    fs::create_directories(point);
    ASSERT_TRUE(bus->mock({"cd-drive", "cd0", disc.string(), "1", point.string()}));
    ASSERT_TRUE(bus->mock({"cd-drive", "cd1", refused.string(), "1", "fail"}));

    const Udisks2::MountOutcome mounted = Udisks2::MountDevice(system, disc.string());
    EXPECT_EQ(mounted.state, Udisks2::MountOutcome::State::Mounted) << mounted.error;
    EXPECT_EQ(mounted.mountPoint, point.string());

    const Udisks2::MountOutcome failed = Udisks2::MountDevice(system, refused.string());
    EXPECT_EQ(failed.state, Udisks2::MountOutcome::State::Failed);
    EXPECT_EQ(failed.error, "Not authorized to mount this disc");
    EXPECT_EQ(failed.errorName, UdisksError::NotAuthorized);

    // No drive was declared for sr9. The service is there but does not know the device, so the
    // state is Failed, not NoService.
    const Udisks2::MountOutcome unknown = Udisks2::MountDevice(system, (dir.path() / "sr9").string());
    EXPECT_EQ(unknown.state, Udisks2::MountOutcome::State::Failed);
    EXPECT_FALSE(unknown.ok());
}

TEST_F(Udisks2Test, AnImageIsMountedOverALoopDeviceThatGoesWithTheRelease)
{
    const fs::path image = dir.write("game.iso", "image");
    const fs::path media = dir.path() / "media";
    fs::create_directories(media / "game");
    ASSERT_TRUE(bus->mock({"loop", (media / "{name}").string()}));

    const Udisks2::MountOutcome mounted = Udisks2::MountImage(system, image.string());
    ASSERT_EQ(mounted.state, Udisks2::MountOutcome::State::Mounted) << mounted.error;
    EXPECT_EQ(mounted.mountPoint, (media / "game").string());
    EXPECT_NE(bus->mockOutput({"loops"}).find(image.string()), std::string::npos) << bus->mockOutput({"loops"});
    // A second start finds the same loop device and its mount.
    const Udisks2::MountOutcome again = Udisks2::MountImage(system, image.string());
    EXPECT_EQ(again.mountPoint, mounted.mountPoint);
    // The first and the last LoopSetup in the call log are at the same place, so the second
    // MountImage set up no further loop device.
    EXPECT_EQ(bus->udisksCalls().find("LoopSetup"), bus->udisksCalls().rfind("LoopSetup")) << bus->udisksCalls();

    const Udisks2::Released released = Udisks2::ReleaseImage(system, image.string());
    EXPECT_TRUE(released.ok()) << released.error;
    // A release reports the mount point it has freed.
    EXPECT_EQ(released.value, mounted.mountPoint);
    EXPECT_EQ(bus->mockOutput({"loops"}).find(image.string()), std::string::npos) << bus->mockOutput({"loops"});
    // Nothing of it is left to release.
    EXPECT_TRUE(Udisks2::ReleaseImage(system, image.string()).ok());
}

TEST_F(Udisks2Test, AMountInUseIsBusyByUdisksErrorName)
{
    const fs::path image = dir.write("game.iso", "image");
    const fs::path media = dir.path() / "media";
    fs::create_directories(media / "game");
    ASSERT_TRUE(bus->mock({"loop", (media / "{name}").string()}));
    ASSERT_EQ(Udisks2::MountImage(system, image.string()).state, Udisks2::MountOutcome::State::Mounted);

    const fs::path before = fs::current_path();
    // The test's own working directory inside the mount point is what keeps the mount in use. It
    // moves back before the checks, so that the second release finds the mount free.
    fs::current_path(media / "game");
    const Udisks2::Released held = Udisks2::ReleaseImage(system, image.string());
    fs::current_path(before);
    EXPECT_FALSE(held.ok());
    EXPECT_TRUE(held.busy()) << held.errorName << ": " << held.error;
    // A refused release still names the mount point, so a caller can say what is in use.
    EXPECT_EQ(held.value, (media / "game").string());

    // The refusal has not lost track of the image: the same call succeeds once nothing holds the
    // mount.
    const Udisks2::Released free = Udisks2::ReleaseImage(system, image.string());
    EXPECT_TRUE(free.ok()) << free.error;
    EXPECT_FALSE(free.busy());
}

TEST_F(Udisks2Test, WithoutUdisksNothingIsTried)
{
    // The bus and the connection stay up; only the service behind them goes. That is NoService,
    // with a text to show, and not a failed mount.
    bus->stopMocks();
    const Udisks2::MountOutcome none = Udisks2::MountImage(system, dir.write("game.iso", "image").string());
    EXPECT_EQ(none.state, Udisks2::MountOutcome::State::NoService);
    EXPECT_FALSE(none.error.empty());
    // A default-constructed connection is not connected to anything, and List says so in its
    // result instead of throwing.
    EXPECT_FALSE(Udisks2::List(BusConnection()).ok());
    EXPECT_EQ(Udisks2::List(BusConnection()).error, "there is no system bus");
}

} // namespace
