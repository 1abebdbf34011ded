// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DiscTree.h"

#include "base/Result.h"
#include "ViewBlocks.h"

#include <ctime>
#include <functional>
#include <memory>
#include <string>

namespace rivo {

// A disc image opened for its view: where its blocks come from, its
// volume's tree with .windows-label and .windows-serial added to the root
// (the label and serial Wine reports for a CD-ROM device holding the same
// disc), and the image's time, which every node takes.
struct OpenedDisc {
    std::unique_ptr<ViewBlocks> medium;
    DiscTree tree;
    std::timespec time {};
};

// Reads an image's volume for its view; the error is the sentence the user
// is told: "The image FILE could not be opened as a disc: REASON".
struct OpenedDiscOutcome {
    std::unique_ptr<OpenedDisc> disc;
    std::string error;
};
[[nodiscard]] OpenedDiscOutcome OpenDiscForView(const std::string& image);

// Mounts the disc's view read-only at `mountPoint` through FUSE (the
// kernel keeps what it read: nothing changes while it is mounted), calls
// ready() once it is mounted, and serves it until the view is unmounted or
// the process is told to end (SIGTERM, SIGINT, SIGHUP), then unmounts it.
// Every read is bounded by the file's extents and the medium's end; a read
// the medium fails is an input/output error. A failure before the mount is
// told in `error`, in the form OpenDiscForView tells it.
[[nodiscard]] Result ServeDiscView(OpenedDisc& disc, const std::string& image, const std::string& mountPoint,
                                   const std::function<void()>& ready);

} // namespace rivo
