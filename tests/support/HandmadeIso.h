// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// ISO 9660 images made byte by byte, for what no image tool makes: records
// of any flags, Rock Ridge fields, extents that claim too much.

#include <cstdint>
#include <cstdio>
#include <string>

inline void PutBothEndian32(std::string& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<char>(value >> (8 * i));
        bytes[at + 7 - i] = static_cast<char>(value >> (8 * i));
    }
}

inline std::string Record(const std::string& name, std::uint32_t extent, std::uint32_t size, unsigned char flags,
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

inline std::string NameField(const std::string& name, unsigned char flags = 0)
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

// `records` files F00000... of 1 byte, each of whose Rock Ridge name runs
// on through the same continuation area, full of name fields, which leads
// back to itself.
inline std::string LoopingContinuationImage(int records)
{
    Image image;
    std::string root;
    std::string block;
    for (int i = 0; i < records; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "F%05d.;1", i);
        const std::string continuation = std::string("CE") + char(28) + '\1' + std::string(24, '\0');
        const std::string record = Record(name, 30, 1, 0, NameField(std::string(name, 6)) + continuation);
        // Records never cross a block; the first block also holds "." and "..".
        const std::size_t room = root.empty() ? 2048 - 2 * 34 : 2048;
        if (block.size() + record.size() > room) {
            block.resize(room, '\0');
            root += block;
            block.clear();
        }
        block += record;
    }
    image.records = root + block;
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
    return bytes;
}
