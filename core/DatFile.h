// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Result.h"
#include "core/Sha1.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rivo {

// A collectors' dump list in the Logiqx XML dat format: a header naming the
// list, then one <game> (or <machine>) per disc, its title in <description>
// (else its name), each of its files a <rom> with size and SHA-1. The XML is
// read by Expat, which resolves no external entity; a file that declares
// entities at all is refused, so no entity is ever expanded. A file larger
// than DatFileByteLimit, nested deeper than DatDepthLimit, with more than
// DatGameLimit entries or DatRomLimit files in one entry is refused; a text
// longer than DatTextLimit is cut there. Every text is UTF-8.
inline constexpr std::uint64_t DatFileByteLimit = 128ull << 20;
inline constexpr std::size_t DatGameLimit = 1'000'000;
inline constexpr std::size_t DatRomLimit = 1'000;
inline constexpr std::size_t DatTextLimit = 1'024;
inline constexpr int DatDepthLimit = 16;

struct DatRom {
    std::string name;
    std::int64_t size = -1;              // -1 when not given
    std::optional<Sha1Digest> sha1;

    bool operator==(const DatRom&) const = default;
};

struct DatGame {
    std::string title;
    std::vector<DatRom> roms;

    bool operator==(const DatGame&) const = default;
};

struct DatList {
    std::string name;        // the header's <name>
    std::string source;      // its <homepage>, else <author>; "" for none
    std::vector<DatGame> games;
};

// Reads a dat file fed in pieces, as it is read from its file.
class DatReader {
public:
    DatReader();
    ~DatReader();
    DatReader(const DatReader&) = delete;
    DatReader& operator=(const DatReader&) = delete;

    // The next piece; false once the file is refused (finish says why).
    bool feed(std::string_view bytes);
    // The end of the file: the list, or why it is refused.
    [[nodiscard]] ResultOf<DatList> finish();

    struct Impl;   // the parse's state, which Expat's handlers reach

private:
    std::unique_ptr<Impl> impl_;
};

[[nodiscard]] ResultOf<DatList> ReadDatFile(std::string_view bytes);

} // namespace rivo
