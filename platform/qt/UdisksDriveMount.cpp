// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "UdisksDriveMount.h"

#include "Udisks2.h"

#include "platform/linux/MediumPresence.h"
#include "platform/linux/MediumSource.h"

#include <filesystem>

// Brings a drive's medium to a mounted folder and records that folder in the drive table, trying
// the cheapest answers first: a root folder that exists, a mount the system already has, and only
// then udisks2. The Drive taken from the table is a local copy, so a new rootFolder counts only
// once drives_.add has stored it. Success does not promise a folder: it is also the answer for an
// unknown letter, for an image read without a mount, when udisks2 does not answer and for a disc
// with no file system. Failure is kept for a missing disc and for a loop set-up, device lookup or
// mount that went wrong.
Result UdisksDriveMount::makeReady(char letter)
{
    std::optional<Drive> drive = drives_.drive(letter);
    if (!drive)
        return Result::success();
    std::error_code ec;
    // The error_code form makes a folder that is gone or cannot be examined count as no directory
    // instead of throwing, and the search for a mount goes on.
    if (!drive->rootFolder.empty() && std::filesystem::is_directory(drive->rootFolder, ec))
        return Result::success();
    const std::string name = "drive " + std::string(1, drive->letter) + ":";
    if (drive->mediumSource.empty() || !HasMedium(drive->mediumSource))
        return Result::failure("There is no disc in " + name + ".");
    if (const std::optional<std::string> mounted = CurrentMountPoint(drive->mediumSource)) {
        drive->rootFolder = *mounted;
        drives_.add(*drive);
        return Result::success();
    }

    const MediumKind kind = ClassifyMedium(drive->mediumSource);
    // Cue sheets, cdrdao tables and Nero images are read through libcdio;
    // only a plain ISO 9660 image is a file system a loop device can mount.
    if (kind == MediumKind::DiscImage && (OpenDisc(drive->mediumSource) || !fileSystem_.hasMediumVolume(letter)))
        return Result::success();
    const QDBusConnection bus = Udisks2::SystemBus();
    const Udisks2::Objects listed = Udisks2::List(bus);
    if (!listed.error.isEmpty())
        return Result::success();

    const std::string failed = "The disc in " + name + " could not be mounted: ";
    std::optional<QDBusObjectPath> block = Udisks2::BlockOf(listed.objects, drive->mediumSource);
    if (!block && kind == MediumKind::DiscImage) {
        const Udisks2::Answer loop = Udisks2::LoopSetup(bus, drive->mediumSource);
        if (!loop.error.isEmpty())
            return Result::failure(failed + loop.error.toStdString());
        block = QDBusObjectPath(loop.value);
    }
    if (!block)
        return Result::failure(failed + "udisks2 does not know " + drive->mediumSource + ".");
    // The listing was taken before any LoopSetup, so a loop device made just above is not found in
    // it and goes straight to Mount. A block that was listed can be judged from its properties
    // without another call.
    const auto known = listed.objects.find(*block);
    if (known != listed.objects.end()) {
        if (!known.value().contains(Udisks2::FilesystemInterface))
            return Result::success(); // an audio disc, or a blank one: nothing to mount
        const std::vector<std::string> points = Udisks2::MountPoints(known.value().value(Udisks2::FilesystemInterface));
        // A file system can be mounted in several places; the first one listed becomes the root
        // folder, and no second mount is asked for.
        if (!points.empty()) {
            drive->rootFolder = points.front();
            drives_.add(*drive);
            return Result::success();
        }
    }
    const Udisks2::Answer mounted = Udisks2::Mount(bus, *block);
    if (!mounted.error.isEmpty())
        return Result::failure(failed + mounted.error.toStdString());
    drive->rootFolder = mounted.value.toStdString();
    drives_.add(*drive);
    return Result::success();
}
