// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks how a drive's medium is found mounted already: a device by the mount
// table, a disc image through the loop device that it backs.
#include "platform/linux/MediumPresence.h"
#include "support/DiscFixtures.h"

#include <gtest/gtest.h>

using namespace rivo;

namespace {

TEST(MediumPresence, AnImageIsMountedWhereTheLoopDeviceItBacksIs)
{
    TempDir dir;
    const auto image = dir.write("game.iso", "an image");
    const auto other = dir.write("other.iso", "another image");
    dir.write("block/loop2/loop/backing_file", other.string() + "\n");
    dir.write("block/loop3/loop/backing_file", image.string() + "\n");
    dir.write("block/sda1/size", "1");
    const auto mounts = dir.write("mounts", "/dev/sda1 / ext4 rw 0 0\n"
                                            "/dev/loop3 /run/media/me/GAME\\040DISC iso9660 ro 0 0\n");
    const std::string blocks = (dir.path() / "block").string();

    EXPECT_EQ(CurrentMountPoint(image.string(), mounts.string(), blocks), "/run/media/me/GAME DISC");
    EXPECT_EQ(CurrentMountPoint(other.string(), mounts.string(), blocks), std::nullopt) << "its loop device is not mounted";
    EXPECT_EQ(CurrentMountPoint((dir.path() / "gone.iso").string(), mounts.string(), blocks), std::nullopt);
    EXPECT_TRUE(HasMedium(image.string()));
    EXPECT_FALSE(HasMedium((dir.path() / "gone.iso").string()));
    EXPECT_FALSE(HasMedium(""));
}

} // namespace
