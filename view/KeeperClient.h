// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Result.h"

#include <optional>
#include <string>

namespace rivo {

// What the start-up, rivo --insert and rivo --eject ask of a drive's keeper
// (DriveKeeper.h). Each runs under one lock of the user's
// ($XDG_RUNTIME_DIR/rivo/keepers.lock), so two start-ups of the same image
// at once find one keeper; each first undoes what a killed keeper of the
// drive left (its entries, stale views, its part of the record).

// A drive kept for a disc image: the view's mount point (the drive's root
// folder), or the sentence that says why there is none.
struct KeptDrive {
    std::string root;
    std::string error;
    bool unavailable = false; // no view can be made on this system, whatever the image
};

// The start-up: the drive's keeper of the same image is asked to hold
// `holder` too; a drive kept for another image is refused; else a keeper
// is started (`keeperProgram`, rivo-keep) and waited for until the drive
// holds the disc.
[[nodiscard]] KeptDrive KeepImageInDrive(const std::string& keeperProgram, char letter, const std::string& image,
                                         long holder);
// rivo --insert: the drive's keeper puts the new disc in (its view mounted
// first, x: switched to it in one rename); a drive no keeper keeps gets one
// until it is ejected. The drive is as it was unless the answer is ok.
[[nodiscard]] KeptDrive InsertImageInDrive(const std::string& keeperProgram, char letter, const std::string& image);
// The start-up that mounted a device's disc: a keeper follows the program
// launched from the drive as an image's does, and unmounts the disc after
// (an error tells why there is none; the disc stays mounted then).
[[nodiscard]] KeptDrive KeepDeviceInDrive(const std::string& keeperProgram, char letter, const std::string& device,
                                          long holder);
// A start-up of a device's disc mounted already: the keeper that mounted it
// for an earlier start-up is asked to hold `holder` too; a disc mounted
// before Rivo has none, and stays as it is.
void HoldKeptDevice(char letter, const std::string& device, long holder);

// rivo --eject: ends the drive's keeper, which gives the drive back;
// nullopt when no keeper keeps it.
[[nodiscard]] std::optional<Result> EjectKeptDrive(char letter);

// The image a running keeper keeps in the drive whose root folder is
// `root`; nullopt for any other drive.
[[nodiscard]] std::optional<std::string> KeptImage(char letter, const std::string& root);

} // namespace rivo
