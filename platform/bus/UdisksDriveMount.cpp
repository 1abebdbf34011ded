// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "UdisksDriveMount.h"

#include "Udisks2.h"

#include "base/Sentence.h"
#include "disc/MediumSource.h"
#include "platform/linux/ExecutableFolder.h"
#include "platform/linux/MediumPresence.h"
#include "view/KeeperClient.h"

#include <unistd.h>

#include <cctype>
#include <filesystem>

namespace rivo {

DriveMount::Readiness UdisksDriveMount::makeReady(char letter)
{
    std::optional<Drive> drive = drives_.drive(letter);
    if (!drive)
        return {};
    std::error_code ec;
    // A drive kept for an image holds this start-up too, so that its view
    // stays while the program launched from it runs.
    if (const std::optional<std::string> kept = KeptImage(drive->letter, drive->rootFolder))
        return {mountImage(*drive), false};
    const bool device = ClassifyMedium(drive->mediumSource) != MediumKind::DiscImage && !drive->mediumSource.empty();
    if (!drive->rootFolder.empty() && std::filesystem::is_directory(drive->rootFolder, ec)) {
        // A disc mounted for an earlier start-up stays while this one's program runs too.
        if (device)
            HoldKeptDevice(drive->letter, drive->mediumSource, static_cast<long>(getpid()));
        return {};
    }
    const std::string name = "drive " + std::string(1, drive->letter) + ":";
    if (drive->mediumSource.empty() || !HasMedium(drive->mediumSource))
        return {Result::failure("D" + name.substr(1) + " holds no disc. Put a disc in the drive and start Rivo again."), true};
    if (const std::optional<std::string> mounted = CurrentMountPoint(drive->mediumSource)) {
        drive->rootFolder = *mounted;
        drives_.add(*drive);
        if (device)
            HoldKeptDevice(drive->letter, drive->mediumSource, static_cast<long>(getpid()));
        return {};
    }
    if (ClassifyMedium(drive->mediumSource) == MediumKind::DiscImage)
        return {mountImage(*drive), false};

    const Udisks2::MountOutcome outcome = Udisks2::MountDevice(Udisks2::SystemBus(), drive->mediumSource);
    switch (outcome.state) {
    case Udisks2::MountOutcome::State::Mounted: {
        drive->rootFolder = outcome.mountPoint;
        drives_.add(*drive);
        // Mounted for this start-up: its keeper unmounts it once the
        // program launched from the drive has ended. Without one (no
        // runtime folder) it stays mounted, as the desktop leaves a disc.
        [[maybe_unused]] const KeptDrive kept = KeepDeviceInDrive(
            (ExecutableFolder() / "rivo-keep").string(), drive->letter, drive->mediumSource, static_cast<long>(getpid()));
        return {};
    }
    case Udisks2::MountOutcome::State::NoFileSystem: // an audio disc, or a blank one
    case Udisks2::MountOutcome::State::NoService:
        return {};
    case Udisks2::MountOutcome::State::Failed:
        break;
    }
    return {Result::failure(Sentence("The disc in " + name + " could not be mounted: " + outcome.error) +
                            " Open the disc in the file manager, then start Rivo again."),
            false};
}

// A disc image is mounted as a view of its own, without root, by a keeper
// of the drive (view/DriveKeeper.h) that holds this start-up and follows
// the program launched from the drive, and unmounts it after; a second
// start-up of the same image finds that keeper. An image the view cannot
// read ends the start-up with the reason; where no view can be made at all
// the drive is read as it stands.
Result UdisksDriveMount::mountImage(Drive& drive)
{
    const std::string image = KeptImage(drive.letter, drive.rootFolder).value_or(drive.mediumSource);
    const KeptDrive kept =
        KeepImageInDrive((ExecutableFolder() / "rivo-keep").string(), drive.letter, image, static_cast<long>(getpid()));
    // Where no view can be made (no FUSE, no runtime folder) the image
    // still identifies, read without a mount; a launch from it is told why
    // it found nothing.
    if (kept.unavailable) {
        notMounted_[drive.letter] = kept.error;
        return Result::success();
    }
    if (!kept.error.empty())
        return Result::failure(kept.error);
    drive.rootFolder = kept.root;
    drives_.add(drive);
    return Result::success();
}

std::string UdisksDriveMount::notMounted(char letter) const
{
    const auto found = notMounted_.find(static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
    return found == notMounted_.end() ? std::string() : found->second;
}

} // namespace rivo
