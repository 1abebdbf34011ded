// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks that free memory is MemAvailable of the meminfo file, in bytes.
#include "platform/linux/LinuxFreeMemory.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace rivo;

// Feeds small meminfo files to LinuxFreeMemory and then reads the running system's own figures. A
// file that is missing, lacks MemAvailable or has no number there must give no value.
TEST(LinuxFreeMemory, ReadsMemAvailableInBytes)
{
    TempDir dir;
    dir.write("meminfo", "MemTotal:       16303808 kB\nMemFree:          612340 kB\n"
                         "MemAvailable:    5242880 kB\nBuffers:          102400 kB\n");
    // MemFree is present, but it must not be used in place of the missing MemAvailable.
    dir.write("old-meminfo", "MemTotal:       16303808 kB\nMemFree:          612340 kB\n");
    dir.write("broken-meminfo", "MemAvailable:   lots\n");

    // 5 GiB: beyond 32 bits.
    EXPECT_EQ(LinuxFreeMemory((dir.path() / "meminfo").string()).freeBytes(), 5368709120LL);
    EXPECT_FALSE(LinuxFreeMemory((dir.path() / "old-meminfo").string()).freeBytes());
    EXPECT_FALSE(LinuxFreeMemory((dir.path() / "broken-meminfo").string()).freeBytes());
    EXPECT_FALSE(LinuxFreeMemory((dir.path() / "none").string()).freeBytes());

    const auto real = LinuxFreeMemory().freeBytes();
    ASSERT_TRUE(real);
    EXPECT_GT(*real, 0);
    // The figure is given in whole kB, so the bytes must be a multiple of 1024.
    EXPECT_EQ(*real % 1024, 0);
}
