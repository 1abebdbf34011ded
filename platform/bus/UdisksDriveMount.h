// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/services/DriveMount.h"
#include "platform/linux/DriveTable.h"
#include "platform/linux/LinuxFileSystem.h"

#include <map>
#include <string>

namespace rivo {

// Mounts a drive's medium without root: a disc through udisks2, as the
// desktop does (Udisks2::MountDevice), a disc image as a view kept by the
// drive's keeper (view/KeeperClient.h) for as long as the program launched
// from it runs. A medium that is mounted already is used where it is.
// Without udisks2 a disc is read as it stands (an ISO 9660 medium
// identifies without a mount).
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
