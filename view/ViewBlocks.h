// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "disc/IsoVolumeReader.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace rivo {

// Where a view's blocks come from: a disc image's data track read in
// 2048-byte blocks by their number on the disc. Each layout of image is
// one of these (a plain ISO file here; a cue sheet's, cdrdao table's or
// Nero image's data track through the disc reader), so the view itself
// never knows the layout.
class ViewBlocks : public IsoBlockSource {
public:
    // Where blocks lie one after another, 2048 bytes each, in an open file.
    struct FilePlace {
        int fd = -1;
        std::int64_t offset = 0; // of the block asked for
    };
    // The place of `count` blocks from `first` when they lie whole in one
    // file as 2048-byte blocks, so a read of them can be handed to the
    // kernel without a copy; nullopt when they do not (raw sectors, a
    // track read through its table, the medium's last partial block).
    [[nodiscard]] virtual std::optional<FilePlace> place(std::int64_t first, std::int64_t count) const = 0;
    // Whether reads may come from several threads at once: none of them
    // changes what the source holds, nor forks a child.
    [[nodiscard]] virtual bool concurrent() const = 0;
};

// The blocks of a disc image: an ISO file read straight, any other layout
// the disc reader takes through it. Null when the image cannot be read.
[[nodiscard]] std::unique_ptr<ViewBlocks> OpenViewBlocks(const std::string& image);

} // namespace rivo
