// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the ISO 9660 reader on small hand-made images: records it counts
// and leaves out, Rock Ridge names, files of several extents, and extents
// that claim more than the volume or the medium holds.
#include "platform/linux/IsoVolumeReader.h"
#include "platform/linux/MediumSource.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

void PutBothEndian32(std::string& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<char>(value >> (8 * i));
        bytes[at + 7 - i] = static_cast<char>(value >> (8 * i));
    }
}

std::string Record(const std::string& name, std::uint32_t extent, std::uint32_t size, unsigned char flags,
                   const std::string& systemUse = "")
{
    std::string record(33, '\0');
    record += name;
    if (name.size() % 2 == 0)
        record += '\0';
    record += systemUse;
    if (record.size() % 2)
        record += '\0';
    record[0] = static_cast<char>(record.size());
    PutBothEndian32(record, 2, extent);
    PutBothEndian32(record, 10, size);
    record[25] = static_cast<char>(flags);
    record[32] = static_cast<char>(name.size());
    return record;
}

std::string NameField(const std::string& name, unsigned char flags = 0)
{
    return std::string("NM") + char(5 + name.size()) + '\1' + char(flags) + name;
}

// Blocks 0-15 empty, the primary volume descriptor at 16, a terminator at
// 17, the root directory (`records`, after "." and "..") from block 18.
struct Image {
    std::string label = "HANDMADE";
    std::string records;
    std::uint32_t rootBytes = 0;  // 0: the records' own length, rounded up to a block
    std::uint32_t spaceBlocks = 0; // 0: the image's own length

    [[nodiscard]] std::string bytes() const
    {
        const std::string self(1, '\0');
        const std::string parent(1, '\1');
        std::string root = Record(self, 18, 2048, 2) + Record(parent, 18, 2048, 2) + records;
        root.resize((root.size() + 2047) / 2048 * 2048, '\0');
        std::string image(18 * 2048, '\0');
        std::string pvd(2048, '\0');
        pvd[0] = 1;
        pvd.replace(1, 5, "CD001");
        pvd[6] = 1;
        pvd.replace(40, 32, (label + std::string(32, ' ')).substr(0, 32));
        const auto ownBlocks = static_cast<std::uint32_t>((image.size() + root.size()) / 2048);
        PutBothEndian32(pvd, 80, spaceBlocks ? spaceBlocks : ownBlocks);
        const std::string rootRecord = Record(self, 18, rootBytes ? rootBytes : std::uint32_t(root.size()), 2);
        pvd.replace(156, 34, rootRecord.substr(0, 34));
        image.replace(16 * 2048, 2048, pvd);
        image[17 * 2048] = '\xff';
        image.replace(17 * 2048 + 1, 5, "CD001");
        return image + root;
    }
};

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
                    Record("LONGNAME.TXT;1", 36, 3, 0, NameField("A long ") + NameField("name.txt"));
    const std::optional<IsoVolume> volume = ReadIsoVolumeFromBytes(image.bytes());
    ASSERT_TRUE(volume);
    EXPECT_EQ(volume->label, "MY LABEL");
    EXPECT_EQ(volume->blocks, 19);
    EXPECT_EQ(Files(volume), (std::vector<IsoFileEntry> {
                                 {"README.TXT", 10}, {"HIDDEN", 7}, {"BIG.DAT", 4096}, {"A long name.txt", 3}}));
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
