// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rivo {

struct IsoFileEntry {
    std::string name;
    std::int64_t size = 0;

    bool operator==(const IsoFileEntry&) const = default;
};

// The primary volume of an ISO 9660 file system: its label and the files
// (not directories) of its root directory, nullopt when that cannot be read.
struct IsoVolume {
    std::string label;
    std::optional<std::vector<IsoFileEntry>> rootFiles; // listed with IsoListing::Names
    std::int64_t blocks = 0; // volume space size in 2048-byte blocks
    std::optional<std::int64_t> rootFilesSize; // the root files' sizes added up

    bool operator==(const IsoVolume&) const = default;
};

constexpr std::int64_t IsoBlockBytes = 2048;

// What a reading of the root keeps: every file with its name and size, or
// the sizes added up alone (the same files counted, no name kept).
enum class IsoListing { Names, SizesOnly };

// A medium read in 2048-byte blocks: an image file, a device, a disc's data
// track.
class IsoBlockSource {
public:
    virtual ~IsoBlockSource() = default;
    // How many blocks the medium holds; nothing past them is asked for.
    [[nodiscard]] virtual std::int64_t blockCount() const = 0;
    // Reads `count` blocks from block `first` into `into` (count * 2048 bytes).
    [[nodiscard]] virtual bool read(std::int64_t first, std::int64_t count, char* into) = 0;
    // Where the volume's session starts on the medium (0 but for a later
    // session's): some writers count a session's space size from there.
    [[nodiscard]] virtual std::int64_t volumeStart() const { return 0; }
};

// A medium held in memory as an image's bytes; a
// last partial block reads as zero-filled. The bytes must outlive it.
class MemoryBlocks : public IsoBlockSource {
public:
    explicit MemoryBlocks(std::string_view bytes);
    [[nodiscard]] std::int64_t blockCount() const override;
    [[nodiscard]] bool read(std::int64_t first, std::int64_t count, char* into) override;

private:
    std::string_view bytes_;
};

// Reads the primary volume descriptor (block 16) and the root directory it
// names (the primary tree, not a Joliet one: the label comes from the
// primary descriptor, and so do the files it is counted with; Rock Ridge
// names are taken where the disc has them), once each, and nothing else but
// the Rock Ridge continuation areas a name asks for. Every extent is checked
// against the volume's space size and the medium's length before it is read,
// (counted from the volume's session start, volumeStart), so a hostile image
// costs no more than a real one: a root of at most
// 32 MiB, read 64 KiB at a time; a name of at most 1024 bytes, followed
// through at most 8 continuation areas and none twice; 4096 continuation
// hops for the volume, each counted whether its block was read before or
// not, and 1 MiB of names taken from them. Beyond the root's size a reading
// so holds the 66 KiB of buffers, 1 MiB of continued names and the entries,
// at most 40 bytes and the record's own name for each record of at least 34
// bytes (none with IsoListing::SizesOnly). nullopt when block 16 is no
// primary volume descriptor; rootFiles and rootFilesSize nullopt when the
// root directory cannot be read.
[[nodiscard]] std::optional<IsoVolume> ReadIsoVolume(IsoBlockSource& medium, IsoListing listing = IsoListing::Names);

// Whether block 16 is a primary volume descriptor: the one block that tells
// an ISO 9660 medium, read without its root directory.
[[nodiscard]] bool HasIsoVolumeDescriptor(IsoBlockSource& medium);

// The same for an image held in memory, as a fuzzer hands it over.
[[nodiscard]] std::optional<IsoVolume> ReadIsoVolumeFromBytes(std::string_view image,
                                                             IsoListing listing = IsoListing::Names);

} // namespace rivo
