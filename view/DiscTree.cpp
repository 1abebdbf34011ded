// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiscTree.h"

#include "disc/IsoDiscFiles.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>

namespace rivo {

namespace {

// Builds a tree of folders and files from an ISO disc's directory records and reads file bytes
// back through it. Nodes sit in one vector and refer to each other by index, with the root at 0,
// so growing the vector leaves those references intact. Children are kept sorted by name because
// lookup is a binary search. A file's bytes come either from a string in memory or from a list of
// disc extents, laid end to end in the order their records were met.
bool IsFolderEntryName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// A folder's children sorted by name, so that a name is found by halves.
void SortChildren(std::vector<DiscTree::Node>& nodes, std::size_t folder)
{
    std::vector<std::size_t>& children = nodes[folder].children;
    std::sort(children.begin(), children.end(),
              [&nodes](std::size_t a, std::size_t b) { return nodes[a].name < nodes[b].name; });
}

} // namespace

std::optional<DiscTree> DiscTree::read(IsoBlockSource& medium)
{
    IsoDiscFiles files(medium);
    if (!files.valid())
        return std::nullopt;
    DiscTree tree;
    tree.nodes_.push_back(Node {"", 0, true, 0, {}, std::nullopt, {}});
    struct Pending {
        std::size_t node;
        IsoDiscFiles::Folder folder;
        int depth;
    };
    std::vector<Pending> pending {{0, files.root(), 0}};
    std::set<std::pair<std::int64_t, std::int64_t>> seen;
    while (!pending.empty()) {
        // Copied, not referenced, because the entry is popped at once and the loop below pushes
        // onto the same stack.
        const Pending at = pending.back();
        pending.pop_back();
        // A folder record that points back to an ancestor would loop forever; each extent and size
        // pair is therefore expanded once, and a further node for it stays without children.
        if (!seen.insert({at.folder.extent, at.folder.size}).second)
            continue;
        const std::vector<IsoDiscFiles::Entry>* entries = files.directory(at.folder.extent, at.folder.size);
        if (!entries)
            continue;
        std::set<std::string> names;
        // The node of the file whose next extent the next record of its name holds.
        std::optional<std::size_t> continued;
        for (const IsoDiscFiles::Entry& entry : *entries) {
            // A file split over several records stays one node: each following record of the same
            // name adds an extent and its size. This comes before the duplicate and node limit
            // checks, so neither cuts off the rest of a file already begun.
            if (continued && !entry.directory && tree.nodes_[*continued].name == entry.name) {
                Node& file = tree.nodes_[*continued];
                file.extents.push_back({entry.extent, entry.size});
                file.size += entry.size;
                if (!entry.continues)
                    continued.reset();
                continue;
            }
            continued.reset();
            // The first record of a name wins. A full tree skips the record instead of leaving the
            // loop, as later records may still extend the last file added.
            if (!IsFolderEntryName(entry.name) || names.count(entry.name) != 0 || tree.nodes_.size() >= MaxTreeNodes)
                continue;
            if (entry.directory && at.depth + 1 >= MaxTreeDepth)
                continue;
            const std::size_t number = tree.nodes_.size();
            Node node {entry.name, at.node, entry.directory, 0, {}, std::nullopt, {}};
            if (!entry.directory)
                node = Node {entry.name, at.node, false, entry.size, {{entry.extent, entry.size}}, std::nullopt, {}};
            tree.nodes_.push_back(std::move(node));
            tree.nodes_[at.node].children.push_back(number);
            // The name is taken from the stored node, since the local one has been moved from.
            names.insert(tree.nodes_[number].name);
            if (entry.directory)
                pending.push_back({number, {entry.extent, entry.size}, at.depth + 1});
            else if (entry.continues)
                continued = number;
        }
        SortChildren(tree.nodes_, at.node);
    }
    return tree;
}

std::optional<std::size_t> DiscTree::child(std::size_t folder, std::string_view name) const
{
    const std::vector<std::size_t>& children = nodes_[folder].children;
    const auto found = std::lower_bound(children.begin(), children.end(), name,
                                        [this](std::size_t a, std::string_view b) { return nodes_[a].name < b; });
    // The search gives the first name not less than the wanted one, which may be a different name,
    // so equality is still checked.
    if (found == children.end() || nodes_[*found].name != name)
        return std::nullopt;
    return *found;
}

void DiscTree::addRootFile(const std::string& name, std::string bytes)
{
    // Taken before the bytes are moved away.
    const std::int64_t size = static_cast<std::int64_t>(bytes.size());
    if (const std::optional<std::size_t> existing = child(0, name)) {
        // Overwriting in place keeps the node's number and name, so the root's order still holds
        // without a new sort.
        nodes_[*existing] = Node {name, 0, false, size, {}, std::move(bytes), {}};
        return;
    }
    nodes_.push_back(Node {name, 0, false, size, {}, std::move(bytes), {}});
    nodes_[0].children.push_back(nodes_.size() - 1);
    SortChildren(nodes_, 0);
}

std::optional<std::size_t> DiscTree::readFile(IsoBlockSource& medium, std::size_t number, std::int64_t offset,
                                              std::size_t count, char* into) const
{
    const Node& file = nodes_[number];
    if (file.directory || offset < 0)
        return std::nullopt;
    // Reading at or past the end is a success with 0 bytes, while an empty optional means failure.
    if (offset >= file.size)
        return 0;
    const std::int64_t wanted = std::min<std::int64_t>(static_cast<std::int64_t>(count), file.size - offset);
    if (file.inMemory) {
        std::memcpy(into, file.inMemory->data() + offset, static_cast<std::size_t>(wanted));
        return static_cast<std::size_t>(wanted);
    }
    thread_local std::vector<char> blocks;
    std::int64_t done = 0;
    std::int64_t extentStart = 0; // the extent's first byte in the file
    for (const Extent& extent : file.extents) {
        // Position within this extent of the next byte wanted. With extents of 4096 and 1000
        // bytes, offset 4000 and count 500, the first gives 96 bytes from 4000; the second then
        // starts at 4000 + 96 - 4096 = 0 and gives 404.
        const std::int64_t from = offset + done - extentStart;
        if (done < wanted && from < extent.bytes) {
            const std::int64_t piece = std::min(wanted - done, extent.bytes - from);
            const std::int64_t first = extent.block + from / IsoBlockBytes;
            const std::int64_t skip = from % IsoBlockBytes;
            // Rounded up to cover both partly used end blocks. If a block were 2048 bytes, 2000
            // bytes from 3000 would start one block in, skip 952 and need two blocks.
            const std::int64_t blockCount = (skip + piece + IsoBlockBytes - 1) / IsoBlockBytes;
            // Subtracting on the right avoids an overflow in first + blockCount, and a piece
            // longer than the medium makes the right side negative, so it fails too.
            if (first < 0 || first > medium.blockCount() - blockCount)
                return std::nullopt;
            char* target = into + done;
            // The medium delivers whole blocks, so a piece with a ragged start or end goes through
            // the buffer; read directly, it would write past the piece in the caller's memory.
            if (skip != 0 || piece % IsoBlockBytes != 0) {
                blocks.resize(static_cast<std::size_t>(blockCount * IsoBlockBytes));
                target = blocks.data();
            }
            if (!medium.read(first, blockCount, target))
                return std::nullopt;
            if (target != into + done)
                std::memcpy(into + done, blocks.data() + skip, static_cast<std::size_t>(piece));
            done += piece;
        }
        extentStart += extent.bytes;
    }
    return static_cast<std::size_t>(done);
}

// Locates a range as blocks without reading it, clipped to the file's end as in readFile. The
// result describes one contiguous run, so a range that crosses into another extent gives nothing,
// as does a file held in memory.
std::optional<DiscTree::Span> DiscTree::spanOf(std::size_t number, std::int64_t offset, std::size_t count) const
{
    const Node& file = nodes_[number];
    if (file.directory || file.inMemory || offset < 0 || offset >= file.size)
        return std::nullopt;
    const std::int64_t wanted = std::min<std::int64_t>(static_cast<std::int64_t>(count), file.size - offset);
    std::int64_t extentStart = 0;
    for (const Extent& extent : file.extents) {
        const std::int64_t from = offset - extentStart;
        if (from < extent.bytes) {
            if (wanted > extent.bytes - from)
                return std::nullopt;
            const std::int64_t skip = from % IsoBlockBytes;
            return Span {extent.block + from / IsoBlockBytes, (skip + wanted + IsoBlockBytes - 1) / IsoBlockBytes, skip,
                         wanted};
        }
        extentStart += extent.bytes;
    }
    return std::nullopt;
}

} // namespace rivo
