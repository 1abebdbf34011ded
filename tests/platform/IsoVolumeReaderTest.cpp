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

// Every record's name runs through the same continuation area, which leads
// back to itself: each name stops at 1024 bytes, the names taken from
// continuation areas at 1 MiB in all, and every file still counts.
TEST(IsoVolumeReader, RockRidgeContinuationsAreBoundedWhereverTheyLead)
{
    constexpr int Records = 20000;
    Image image;
    std::string records;
    for (int i = 0; i < Records; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "F%05d.;1", i);
        std::string continuation = std::string("CE") + char(28) + '\1' + std::string(24, '\0');
        records += Record(name, 30, 1, 0, NameField(std::string(name, 6)) + continuation);
    }
    // The root's blocks are 18 on; records never cross a block.
    std::string root;
    std::string block;
    for (std::size_t at = 0; at < records.size();) {
        const std::size_t length = static_cast<unsigned char>(records[at]);
        // The first block also holds "." and "..".
        const std::size_t room = root.empty() ? 2048 - 2 * 34 : 2048;
        if (block.size() + length > room) {
            block.resize(room, '\0');
            root += block;
            block.clear();
        }
        block += records.substr(at, length);
        at += length;
    }
    root += block;
    image.records = root;
    std::string bytes = image.bytes();
    const auto areaBlock = static_cast<std::uint32_t>(bytes.size() / 2048);
    // Each record's CE names the area block, offset 0, 2048 bytes.
    for (std::size_t at = 0; (at = bytes.find("CE\x1c\x01", at)) != std::string::npos; at += 28) {
        PutBothEndian32(bytes, at + 4, areaBlock);
        PutBothEndian32(bytes, at + 12, 0);
        PutBothEndian32(bytes, at + 20, 2048);
    }
    std::string area;
    for (int i = 0; i < 7; ++i)
        area += NameField(std::string(250, 'y'));
    std::string loop = std::string("CE") + char(28) + '\1' + std::string(24, '\0');
    PutBothEndian32(loop, 4, areaBlock);
    PutBothEndian32(loop, 20, 2048);
    area += loop;
    area.resize(2048, '\0');
    bytes += area;
    PutBothEndian32(bytes, 16 * 2048 + 80, static_cast<std::uint32_t>(bytes.size() / 2048));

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
