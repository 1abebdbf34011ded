// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks that a disc's later session reads as a multi-session mount reads
// it: its descriptors from the session's block 16, every other block where
// the disc has it, nothing past the disc.
#include "disc/SessionBlocks.h"
#include "support/ImageLayouts.h"

#include <gtest/gtest.h>

using namespace rivo;

TEST(SessionBlocks, ALaterSessionReadsFromItsOwnDescriptors)
{
    TempDir dir;
    dir.write("disc/README.TXT", "read me\n");
    const std::string first = dir.read(MakeIsoImage(dir.path() / "disc", "FIRST", dir.path() / "first.iso").filename().string());
    dir.write("disc/MORE.TXT", "more\n");
    // The second session at block 400, after the first and a gap.
    const std::string second =
        dir.read(MakeIsoImage(dir.path() / "disc", "SECOND", dir.path() / "second.iso", "-C 0,400").filename().string());
    std::string disc = first;
    disc.resize(400 * 2048, '\0');
    disc += second;

    MemoryBlocks whole(disc);
    EXPECT_EQ(ReadIsoVolume(whole)->label, "FIRST");
    SessionBlocks session(std::make_unique<MemoryBlocks>(disc), 400);
    EXPECT_EQ(session.blockCount(), whole.blockCount());
    const std::optional<IsoVolume> volume = ReadIsoVolume(session);
    ASSERT_TRUE(volume);
    EXPECT_EQ(volume->label, "SECOND");
    EXPECT_EQ(volume->rootFilesSize, 8 + 5);
    char block[2048];
    EXPECT_FALSE(session.read(whole.blockCount() - 1, 2, block));
}
