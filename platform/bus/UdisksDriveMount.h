// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/services/DriveMount.h"
#include "platform/linux/DriveTable.h"
#include "platform/linux/LinuxFileSystem.h"

#include <map>
#include <string>

namespace rivo {

// Mounts a drive's medium through udisks2, without root, as the desktop
// does (Udisks2::MountDevice, Udisks2::MountImage). A medium that is mounted
// already is used where it is. Without udisks2 nothing is mounted and the
// drive is read as it stands (an ISO 9660 medium identifies without a mount);
// an image that could not be mounted is said so at its launch. Whether an
// image holds a volume to mount is asked of the file system that identifies
// the drive, so the image is read once.
class UdisksDriveMount : public DriveMount {
public:
    UdisksDriveMount(DriveTable& drives, LinuxFileSystem& fileSystem) : drives_(drives), fileSystem_(fileSystem) {}
    [[nodiscard]] Readiness makeReady(char letter) override;
    [[nodiscard]] std::string notMounted(char letter) const override;

private:
    [[nodiscard]] Result mountImage(Drive& drive);

    DriveTable& drives_;
    LinuxFileSystem& fileSystem_;
    std::map<char, std::string> notMounted_;
};

} // namespace rivo
