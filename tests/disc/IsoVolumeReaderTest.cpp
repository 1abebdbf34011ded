// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the ISO 9660 reader on small hand-made images: records it counts
// and leaves out, Rock Ridge names, files of several extents, and extents
// that claim more than the volume or the medium holds.
#include "disc/IsoVolumeReader.h"
#include "disc/MediumSource.h"
#include "support/HandmadeIso.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace rivo;

namespace fs = std::filesystem;

namespace {

std::vector<IsoFileEntry> Files(const std::optional<IsoVolume>& volume)
{
    return volume && volume->rootFiles ? *volume->rootFiles : std::vector<IsoFileEntry> {};
}

} // namespace

TEST(IsoVolumeReader, CountsTheRootsFileRecords)
{
    Image image;
    image.label = "MY LABEL";
    image.records = Record("README.TXT;1", 30, 10, 0) + Record("SUBDIR", 31, 2048, 2) +
                    Record("HIDDEN.;1", 32, 7, 1) +
                    // A file of two extents, one record each.
                    Record("BIG.DAT;1", 33, 4000, 0x80) + Record("BIG.DAT;1", 35, 96, 0) +
                    Record("LONGNAME.TXT;1", 36, 3, 0, NameField("A long ") + NameField("name.txt")) +
                    // Names of dots are files too: only name bytes 0 and 1
                    // are the folder's own and parent entries.
                    Record("...;1", 37, 5, 0) + Record("..;1", 38, 6, 0);
    const std::optional<IsoVolume> volume = ReadIsoVolumeFromBytes(image.bytes());
    ASSERT_TRUE(volume);
    EXPECT_EQ(volume->label, "MY LABEL");
    EXPECT_EQ(volume->blocks, 19);
    EXPECT_EQ(Files(volume), (std::vector<IsoFileEntry> {
                                 {"README.TXT", 10}, {"HIDDEN", 7}, {"BIG.DAT", 4096}, {"A long name.txt", 3},
                                 {"...", 5}, {"..", 6}}));
    EXPECT_EQ(volume->rootFilesSize, 10 + 7 + 4096 + 3 + 5 + 6);
    // The sizes alone: the same files, no names kept.
    const std::optional<IsoVolume> sized = ReadIsoVolumeFromBytes(image.bytes(), IsoListing::SizesOnly);
    ASSERT_TRUE(sized);
    EXPECT_FALSE(sized->rootFiles);
    EXPECT_EQ(sized->rootFilesSize, volume->rootFilesSize);
    EXPECT_EQ(sized->label, "MY LABEL");
}

TEST(IsoVolumeReader, ExtentsBeyondTheVolumeOrTheMediumAreNotRead)
{
    Image sound;
    sound.records = Record("A.TXT;1", 30, 42, 0);
    ASSERT_EQ(Files(ReadIsoVolumeFromBytes(sound.bytes())), (std::vector<IsoFileEntry> {{"A.TXT", 42}}));

    struct Case {
        const char* what;
        std::uint32_t rootBytes;
        std::uint32_t spaceBlocks;
    };
    const Case cases[] = {
        {"a root of 4 GB in a volume of 19 blocks", 0xFFFFF800u, 0},
        {"a root of 4 GB in a volume that claims 4 GB on 19 blocks", 0xFFFFF800u, 0x1FFFFF},
        {"a root one block past the volume", 2 * 2048, 19},
    };
    for (const Case& c : cases) {
        Image hostile = sound;
        hostile.rootBytes = c.rootBytes;
        hostile.spaceBlocks = c.spaceBlocks;
        const std::optional<IsoVolume> volume = ReadIsoVolumeFromBytes(hostile.bytes());
        ASSERT_TRUE(volume) << c.what;
        EXPECT_EQ(volume->label, "HANDMADE") << c.what;
        EXPECT_FALSE(volume->rootFiles) << c.what;
    }
    std::string noDescriptor = sound.bytes();
    noDescriptor[16 * 2048 + 1] = 'X';
    EXPECT_FALSE(ReadIsoVolumeFromBytes(noDescriptor));
    EXPECT_FALSE(ReadIsoVolumeFromBytes(sound.bytes().substr(0, 16 * 2048)));
}

// tests/fuzz/regressions/iso/root-claims-4gb.iso made 4 GB long but sparse:
// the volume says 4 GB, so does the root; the root is still not read.
TEST(IsoVolumeReader, ASparseImageClaimingAHugeRootIsNotRead)
{
    TempDir dir;
    std::ifstream in(fs::path(RIVO_SOURCE_DIR) / "tests/fuzz/regressions/iso/root-claims-4gb.iso", std::ios::binary);
    const std::string regression((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(regression.size(), 17u * 2048);
    const fs::path image = dir.write("hostile.iso", regression);
    EXPECT_FALSE(ReadIsoVolume(image.string())->rootFiles);
    fs::resize_file(image, std::uintmax_t(4) << 30);
    const std::optional<IsoVolume> volume = ReadIsoVolume(image.string());
    ASSERT_TRUE(volume);
    EXPECT_EQ(volume->label, "HANDMADE");
    EXPECT_FALSE(volume->rootFiles);
}

// Every record's name runs through the same continuation area, which leads
// back to itself: each name stops at 1024 bytes, the names taken from
// continuation areas at 1 MiB in all, and every file still counts.
TEST(IsoVolumeReader, RockRidgeContinuationsAreBoundedWhereverTheyLead)
{
    constexpr int Records = 20000;
    const std::string bytes = LoopingContinuationImage(Records);
    const std::vector<IsoFileEntry> files = Files(ReadIsoVolumeFromBytes(bytes));
    ASSERT_EQ(files.size(), std::size_t(Records));
    std::size_t nameBytes = 0;
    for (const IsoFileEntry& file : files) {
        EXPECT_LE(file.name.size(), 1024u);
        EXPECT_EQ(file.size, 1);
        nameBytes += file.name.size();
    }
    EXPECT_EQ(files.front().name, "F00000" + std::string(1018, 'y'));
    EXPECT_EQ(files.back().name, "F19999");
    EXPECT_LE(nameBytes, std::size_t(1 << 20) + 6 * Records); // and the records' own
}
