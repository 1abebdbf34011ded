// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks that image drives answer the CD-ROM figures, folder drives their
// file system's, and letters without a drive fail.
#include "support/DiscFixtures.h"
#include "platform/linux/LinuxDiskSpace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <sys/statvfs.h>

using namespace rivo;

namespace fs = std::filesystem;

TEST(LinuxDiskSpace, TellsCdromDrivesFromOthers)
{
    TempDir dir;
    const fs::path cue = MakeAudioCue(dir.path(), "album", 750, {{0, 0}});
    fs::create_directories(dir.path() / "folder");
    DriveTable drives;
    drives.add({'D', "", cue.string()});
    drives.add({'E', (dir.path() / "folder").string(), (dir.path() / "album.bin").string()});
    drives.add({'F', (dir.path() / "folder").string(), ""});
    drives.add({'G', "", (dir.path() / "gone.iso").string()});
    drives.add({'H', (dir.path() / "gone").string(), ""});
    LinuxDiskSpace space(drives);

    EXPECT_EQ(space.freeSpace(4), 0);
    EXPECT_EQ(space.totalSpace(4), CdromTotalSpace);
    EXPECT_EQ(space.freeSpace(5), 0);
    EXPECT_EQ(space.totalSpace(5), CdromTotalSpace);

    struct statvfs st {};
    ASSERT_EQ(statvfs((dir.path() / "folder").c_str(), &st), 0);
    const auto clamp = [](unsigned long long bytes) {
        return static_cast<std::int32_t>(std::min<unsigned long long>(bytes, std::numeric_limits<std::int32_t>::max()));
    };
    EXPECT_EQ(space.totalSpace(6), clamp(1ULL * st.f_frsize * st.f_blocks));
    ASSERT_TRUE(space.freeSpace(6));
    EXPECT_GE(*space.freeSpace(6), 0);
    EXPECT_NE(std::make_pair(space.freeSpace(6), space.totalSpace(6)),
              std::make_pair(std::optional<std::int32_t>(0), std::optional<std::int32_t>(CdromTotalSpace)));

    // A missing image or folder, a letter with no drive, numbers out of range.
    for (int number : {7, 8, 1, 26, 0, 27, -1}) {
        EXPECT_FALSE(space.freeSpace(number)) << number;
        EXPECT_FALSE(space.totalSpace(number)) << number;
    }
}
