// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace rivo {

// The exit status of rivo-view and rivo-keep when no view can be mounted
// on this system (no FUSE, no runtime folder), not because of the image.
inline constexpr int ViewUnavailable = 3;

// A rivo-view process serving one image at one mount point, started by
// the process that keeps a drive (which has no other thread).
struct ViewChild {
    pid_t pid = -1;
    int pidfd = -1; // readable once the view has ended
    std::string image;
    std::string mountPoint;
};

// Makes the mount point (a folder of its own) and starts rivo-view on it,
// waiting until the view is mounted (at most 20 s). The error is the
// sentence rivo-view told, or why it could not start.
struct StartedView {
    std::optional<ViewChild> view;
    std::string error;
    bool unavailable = false; // no view can be mounted here, whatever the image
};
[[nodiscard]] StartedView StartView(const std::string& program, const std::string& image,
                                    const std::string& mountPoint);

// Unmounts the view lazily (what still has a file of it open reads on)
// and lets its process end by itself once the kernel lets go of it.
void ReleaseView(const ViewChild& view);
// Ends the view at once (SIGTERM, then SIGKILL after 5 s) and removes its
// mount point.
void EndView(ViewChild& view);
// Reaps a view that has ended and removes its mount point.
void ReapView(ViewChild& view);

// Unmounts a FUSE mount lazily: umount2 for root, fusermount3 -u -z for
// anyone else.
void LazyUnmount(const std::string& mountPoint);
// Views of the drive's letter left under `folder` ("view-X-*") by a keeper
// that was killed: a stale FUSE mount ("not connected") or one of a view
// whose keeper has gone is unmounted lazily, and each folder removed.
void ClearStaleViews(const std::string& folder, char letter);

} // namespace rivo
