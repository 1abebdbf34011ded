// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DriveTable.h"

#include <string>

namespace rivo {

// The run that the program's argument comes to. A device, folder or disc
// image (or a URI of one) becomes the letter of the drive that already
// names it (its "x:" or "x::" entry, or its mount point), else the first
// free letter from D up, added to the table for this run. An audio disc runs
// audio mode on that drive. A drive letter ("E", "e", "E:", "e:\\") runs as
// that letter alone; any other text without a '/' that names an existing
// file, folder or device (relative to the current folder) is that path; a
// word that is neither is the drive argument as it stands. A drive added
// for a path holds it from the root, as other folders read it again.
struct ArgumentRun {
    std::string driveArgument;  // the argument text the run identifies with
    int exitStatus = 0;         // 0: go on; 1: nothing there; 2: not a disc
    std::string problem;        // for the user, when exitStatus is not 0

    bool operator==(const ArgumentRun&) const = default;
};

[[nodiscard]] ArgumentRun ResolveArgument(const std::string& text, DriveTable& drives,
                                          const std::string& mounts = "/proc/self/mounts");

// A data-mode argument whose letter names no drive of the table ("Q" with
// no drive Q:): what is wrong and what to do, else "".
[[nodiscard]] std::string MissingDriveProblem(const std::string& driveArgument, const DriveTable& drives);
// The same for the start-up, where only a letter alone names a drive: also
// "E F" or "data" ("Drive data: does not exist. ...").
[[nodiscard]] std::string NoDriveNamedProblem(const std::string& driveArgument, const DriveTable& drives);

// The drive the run identifies (the argument's letter, else the audio
// drive) holds a disc image that cannot be read: the reason as a sentence,
// else "".
[[nodiscard]] std::string UnreadableMediumProblem(const std::string& driveArgument, const DriveTable& drives);

} // namespace rivo
