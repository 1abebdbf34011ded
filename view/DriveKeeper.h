// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>

namespace rivo {

// What a drive's keeper is started with.
struct KeeperStart {
    char letter = 0;        // 'A' to 'Z'
    std::string image;
    long holder = 0;        // a process the drive is kept for while it runs (the start-up); 0 for none
    bool untilEjected = false; // kept until rivo --eject, not only while programs run
    std::string viewProgram;   // rivo-view
    // A disc in a device that was mounted for this start-up: no view and no
    // entries; `release` unmounts it when the keeper ends.
    bool device = false;
    std::function<void()> release;
};

// The keeper of one drive (rivo-keep, one process per drive, no thread
// but its own): mounts the image's view, points the drive's x: at it
// (DriveEntries.h) and says so in the drive's launch record, then writes
// "ready" on its standard output; a failure before is told on standard
// error, with status 1, and leaves the drive as it was. It keeps the drive
// while its holder runs and while any program launched from the drive
// runs (the launch record names it: the process through a pidfd, then
// each process left in its session in turn), answers its socket
// ($XDG_RUNTIME_DIR/rivo/keeper-X: "hold PID", "insert IMAGE", "eject"),
// and when the last process ends, on eject, or on SIGTERM, it gives the
// drive back, unmounts the view and clears its part of the record. A
// device's keeper keeps no view: it follows the same processes, and
// releases the device's mount when they have ended.
[[nodiscard]] int RunDriveKeeper(const KeeperStart& start);

// The socket of the drive's keeper.
[[nodiscard]] std::string KeeperSocketPath(const std::string& folder, char letter);
// The start of the mount points of the drive's views ("…/view-X-").
[[nodiscard]] std::string ViewPrefix(const std::string& folder, char letter);
// Why the drive's entries cannot be made: the prefix does not exist ("Wine
// has no prefix at ~/.wine yet: run winecfg once, then try again.") or has
// no dosdevices folder; "" when they can.
[[nodiscard]] std::string MissingPrefixProblem();

} // namespace rivo
