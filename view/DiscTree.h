// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "disc/IsoVolumeReader.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rivo {

// Every folder and file of a disc's volume, read once, named as the disc
// reader names them (Rock Ridge, else Joliet, else the primary names in
// lower case). Each node is found by its number (the root is 0); a file is
// its extents in order (a file beyond 4 GiB has several) or bytes held in
// memory. A hostile volume costs no more than a real one: folders are read
// within the reader's bounds, each once (a folder listed twice, as a loop
// would list it, is an empty one), at most MaxTreeDepth deep, at most
// MaxTreeNodes nodes, names that a Linux folder cannot hold ("", ".",
// "..", a "/") left out, and a name listed twice in a folder kept once.
class DiscTree {
public:
    static constexpr std::size_t MaxTreeNodes = 1 << 20;
    static constexpr int MaxTreeDepth = 64;

    struct Extent {
        std::int64_t block = 0;
        std::int64_t bytes = 0;
    };
    struct Node {
        std::string name;
        std::size_t parent = 0;
        bool directory = false;
        std::int64_t size = 0;               // a file's bytes
        std::vector<Extent> extents;         // a file on the disc
        std::optional<std::string> inMemory; // a file the view adds
        std::vector<std::size_t> children;   // a folder's, in the disc's order
    };

    // nullopt when the medium holds no ISO 9660 volume.
    [[nodiscard]] static std::optional<DiscTree> read(IsoBlockSource& medium);

    [[nodiscard]] const Node& node(std::size_t number) const { return nodes_[number]; }
    [[nodiscard]] std::size_t size() const { return nodes_.size(); }
    // The child of a folder by its exact name; nullopt when it has none.
    [[nodiscard]] std::optional<std::size_t> child(std::size_t folder, std::string_view name) const;
    // Adds a file held in memory to the root, in place of a disc's file of that name.
    void addRootFile(const std::string& name, std::string bytes);

    // Reads up to `count` bytes of file `number` from `offset` into `into`
    // through the medium, never outside a file's extents nor past the
    // medium's end; the bytes read, or nullopt when the medium fails (an
    // extent past the medium's end too).
    [[nodiscard]] std::optional<std::size_t> readFile(IsoBlockSource& medium, std::size_t number,
                                                      std::int64_t offset, std::size_t count, char* into) const;

    // Where up to `count` bytes of a disc's file from `offset` (cut at the
    // file's end) lie when they lie in one of its extents: from byte `skip`
    // of block `first`, `blocks` blocks covering them. nullopt when they
    // cross extents, lie past the file's end or the file is in memory.
    struct Span {
        std::int64_t first = 0;
        std::int64_t blocks = 0;
        std::int64_t skip = 0;
        std::int64_t bytes = 0;
    };
    [[nodiscard]] std::optional<Span> spanOf(std::size_t number, std::int64_t offset, std::size_t count) const;

private:
    std::vector<Node> nodes_;
};

} // namespace rivo
