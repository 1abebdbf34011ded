#pragma once

#include "platform/DriveMount.h"
#include "platform/linux/DriveTable.h"

// Mounts a drive's medium through udisks2, without root, as the desktop
// does: a disc in an optical drive with Filesystem.Mount, an ISO image after
// a read-only Manager.LoopSetup. A medium that is mounted already is used
// where it is. Without udisks2 nothing is mounted and the drive is read as
// it stands (an ISO 9660 medium identifies without a mount).
class UdisksDriveMount : public DriveMount {
public:
    explicit UdisksDriveMount(DriveTable& drives) : drives_(drives) {}
    [[nodiscard]] Result makeReady(char letter) override;

private:
    DriveTable& drives_;
};
