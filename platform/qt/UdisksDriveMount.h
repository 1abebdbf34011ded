// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/DriveMount.h"
#include "platform/linux/DriveTable.h"
#include "platform/linux/LinuxFileSystem.h"

// Mounts a drive's medium through udisks2, without root, as the desktop
// does: a disc in an optical drive with Filesystem.Mount, an ISO image after
// a read-only Manager.LoopSetup. A medium that is mounted already is used
// where it is. Without udisks2 nothing is mounted and the drive is read as
// it stands (an ISO 9660 medium identifies without a mount). Whether an
// image holds a volume to mount is asked of the file system that identifies
// the drive, so the image is read once.
class UdisksDriveMount : public DriveMount {
public:
    UdisksDriveMount(DriveTable& drives, LinuxFileSystem& fileSystem) : drives_(drives), fileSystem_(fileSystem) {}
    [[nodiscard]] Result makeReady(char letter) override;

private:
    DriveTable& drives_;
    LinuxFileSystem& fileSystem_;
};
