// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "UdisksDriveMount.h"

#include "Udisks2.h"

#include "base/Sentence.h"
#include "disc/DiscTracks.h"
#include "platform/linux/LaunchRecord.h"
#include "platform/linux/MediumPresence.h"
#include "disc/MediumSource.h"

#include <cctype>
#include <filesystem>

namespace rivo {

DriveMount::Readiness UdisksDriveMount::makeReady(char letter)
{
    std::optional<Drive> drive = drives_.drive(letter);
    if (!drive)
        return {};
    std::error_code ec;
    if (!drive->rootFolder.empty() && std::filesystem::is_directory(drive->rootFolder, ec))
        return {};
    const std::string name = "drive " + std::string(1, drive->letter) + ":";
    if (drive->mediumSource.empty() || !HasMedium(drive->mediumSource))
        return {Result::failure("D" + name.substr(1) + " holds no disc. Put a disc in the drive and start Rivo again."), true};
    if (const std::optional<std::string> mounted = CurrentMountPoint(drive->mediumSource)) {
        drive->rootFolder = *mounted;
        drives_.add(*drive);
        return {};
    }
    if (ClassifyMedium(drive->mediumSource) == MediumKind::DiscImage)
        return {mountImage(*drive), false};

    const Udisks2::MountOutcome outcome = Udisks2::MountDevice(Udisks2::SystemBus(), drive->mediumSource);
    switch (outcome.state) {
    case Udisks2::MountOutcome::State::Mounted:
        drive->rootFolder = outcome.mountPoint;
        drives_.add(*drive);
        return {};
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

// A mount that udisks2 refuses ends the start-up, as for a disc. An image
// that cannot be mounted at all here (no udisks2, or not a plain ISO image)
// still identifies (its volume is read without a mount) and opens in the
// editor; a launch from it is told why it found nothing.
Result UdisksDriveMount::mountImage(Drive& drive)
{
    const std::string failed = "The image " + drive.mediumSource + " could not be mounted: ";
    // Cue sheets, cdrdao tables and Nero images are read through their
    // track tables; only a plain ISO 9660 image is a file system a loop
    // device can mount.
    if (IsDiscTableImage(drive.mediumSource)) {
        notMounted_[drive.letter] = failed + "only an ISO 9660 image (.iso) holds a file system to mount.";
        return Result::success();
    }
    if (!fileSystem_.hasMediumVolume(drive.letter)) {
        notMounted_[drive.letter] = failed + "it holds no ISO 9660 file system.";
        return Result::success();
    }
    const Udisks2::MountOutcome outcome = Udisks2::MountImage(Udisks2::SystemBus(), drive.mediumSource);
    switch (outcome.state) {
    case Udisks2::MountOutcome::State::Mounted:
        drive.rootFolder = outcome.mountPoint;
        drives_.add(drive);
        // Not mounted before (makeReady uses a mount it finds): unmounted
        // once the program launched from the drive has ended.
        NoteMountedImage(drive.letter, drive.mediumSource);
        return Result::success();
    case Udisks2::MountOutcome::State::NoService:
        notMounted_[drive.letter] = failed + "udisks2, which mounts discs, does not answer (" + outcome.error +
                                    "). Install udisks2, or open the image in the file manager, then start Rivo again.";
        return Result::success();
    case Udisks2::MountOutcome::State::NoFileSystem:
    case Udisks2::MountOutcome::State::Failed:
        break;
    }
    return Result::failure(Sentence(failed + outcome.error) +
                           " Open the image in the file manager, then start Rivo again.");
}

std::string UdisksDriveMount::notMounted(char letter) const
{
    const auto found = notMounted_.find(static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
    return found == notMounted_.end() ? std::string() : found->second;
}

} // namespace rivo
