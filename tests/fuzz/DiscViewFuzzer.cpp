// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a disc image's view serves of any image (the seeds are real ones
// with Rock Ridge and Joliet, Joliet alone, neither, nested folders): its
// tree stays within its bounds and every node's folder lists it, the
// Windows volume is read or refused, and each file reads whole or fails,
// never past the medium or its own size, whether read as a whole or at an
// offset, through the copy or as a span of the medium.
#include "FuzzCheck.h"

#include "view/DiscTree.h"
#include "view/WindowsVolume.h"

#include <algorithm>

using namespace rivo;

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    const std::string bytes(BytesOf(data, size));
    MemoryBlocks medium(bytes);
    (void)WindowsVolumeOf(medium);
    std::optional<DiscTree> tree = DiscTree::read(medium);
    if (!tree)
        return 0;
    tree->addRootFile(".windows-label", "LABEL");
    FUZZ_CHECK(tree->size() <= DiscTree::MaxTreeNodes + 1, "the tree stays within its bound");
    std::vector<char> buffer;
    std::int64_t readBytes = 0;
    for (std::size_t n = 0; n < tree->size(); ++n) {
        const DiscTree::Node& node = tree->node(n);
        if (n != 0) {
            const std::vector<std::size_t>& siblings = tree->node(node.parent).children;
            FUZZ_CHECK(std::find(siblings.begin(), siblings.end(), n) != siblings.end(), "a node's folder lists it");
            FUZZ_CHECK(node.name.find('/') == std::string::npos && !node.name.empty(), "a name a folder can hold");
            FUZZ_CHECK(tree->child(node.parent, node.name) == n, "a node is found by its name");
        }
        if (node.directory || readBytes > (64 << 20))
            continue;
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::int64_t>(node.size, 1 << 20));
        buffer.assign(wanted + 4096, '\0');
        for (const std::int64_t offset : {std::int64_t(0), std::int64_t(1), node.size / 2, node.size}) {
            const std::optional<std::size_t> got = tree->readFile(medium, n, offset, wanted, buffer.data());
            FUZZ_CHECK(!got || *got <= wanted, "a read gives no more than asked");
            FUZZ_CHECK(!got || static_cast<std::int64_t>(*got) <= std::max<std::int64_t>(0, node.size - offset),
                       "a read stops at the file's end");
            if (const std::optional<DiscTree::Span> span = tree->spanOf(n, offset, wanted)) {
                FUZZ_CHECK(span->bytes <= static_cast<std::int64_t>(wanted) && span->skip < IsoBlockBytes,
                           "a span covers what was asked");
                FUZZ_CHECK(span->skip + span->bytes <= span->blocks * IsoBlockBytes, "a span's blocks hold its bytes");
            }
            readBytes += static_cast<std::int64_t>(wanted);
        }
    }
    return 0;
}
