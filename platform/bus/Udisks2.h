// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BusConnection.h"
#include "UdisksNames.h"
#include "UdisksObjects.h"
#include "base/Result.h"

#include <optional>
#include <string>
#include <vector>

namespace rivo {

// The system's disk service, udisks2, over D-Bus: what its object manager
// lists, and the loop set-up and mount the desktop uses for discs and
// images. Every call answers within a few seconds, or fails.
namespace Udisks2 {

// The system bus: the one DBUS_SYSTEM_BUS_ADDRESS names, as for every D-Bus
// client; one connection a process, opened again once it has closed.
[[nodiscard]] BusConnection SystemBus();

// What udisks2's object manager lists.
using Objects = ResultOf<UdisksObjects>;
[[nodiscard]] Objects List(const BusConnection& bus);

// The block object of a device node, or of the loop device backed by an
// image file; nullopt when udisks2 lists none.
[[nodiscard]] std::optional<std::string> BlockOf(const UdisksObjects& objects, const std::string& source);
// The block objects of a drive object.
[[nodiscard]] std::vector<std::string> BlocksOfDrive(const UdisksObjects& objects, const std::string& drive);

// An object path or a mount point.
using Answer = ResultOf<std::string>;
// A read-only loop device over an image file; its block object. Autoclear
// is not set: a loop device with autoclear is detached at its last close,
// which the probe that finds its file system is.
[[nodiscard]] Answer LoopSetup(const BusConnection& bus, const std::string& image);
// Waits until the object carries a Filesystem interface (its InterfacesAdded,
// or a change of its properties), for at most withinMs; false when it does
// not by then.
[[nodiscard]] bool WaitForFilesystem(const BusConnection& bus, const std::string& block, int withinMs);
// Mounts a block's file system where the desktop would; the mount point.
[[nodiscard]] Answer Mount(const BusConnection& bus, const std::string& block);
// Has the loop device detached once the last user closes it (after its
// unmount).
[[nodiscard]] Result SetAutoclear(const BusConnection& bus, const std::string& loop);
// Detaches a loop device (Loop.Delete).
[[nodiscard]] Result DeleteLoop(const BusConnection& bus, const std::string& loop);

// How a medium came to be mounted, or why not.
struct MountOutcome : Result {
    enum class State {
        Mounted,        // mountPoint names its root
        NoFileSystem,   // udisks2 finds nothing to mount (an audio or blank disc)
        NoService,      // no system bus, or no udisks2 on it: nothing was tried
        Failed,         // udisks2 refused or failed; error says why
    };
    State state = State::Failed;
    std::string mountPoint;
};

// Mounts a device (a disc in an optical drive) as the desktop does, or uses
// the mount it has.
[[nodiscard]] MountOutcome MountDevice(const BusConnection& bus, const std::string& device);
// Mounts a plain ISO image as the desktop's image mounter does: a loop device
// already set up over the image is reused (and its mount, if any); else a
// read-only LoopSetup, a wait for the loop device's file system, the Mount,
// and only then SetAutoclear, so the loop device goes with the unmount. A
// loop device it set up for a mount that fails is deleted again.
[[nodiscard]] MountOutcome MountImage(const BusConnection& bus, const std::string& image);

// A release's outcome; its value is where the medium was mounted ("" when
// it was not), also when the release failed.
struct Released : ResultOf<std::string> {
    // Something still uses the mount.
    [[nodiscard]] bool busy() const { return errorName == UdisksError::DeviceBusy; }
};
// Unmounts the file system of the loop device over an image and deletes the
// loop device; ok when nothing of it was left to undo.
[[nodiscard]] Released ReleaseImage(const BusConnection& bus, const std::string& image);
// Unmounts an optical drive's disc and ejects it.
[[nodiscard]] Released EjectDevice(const BusConnection& bus, const std::string& device);
// Unmounts a device's file system and leaves the disc in; ok when it was
// not mounted.
[[nodiscard]] Released UnmountDevice(const BusConnection& bus, const std::string& device);

} // namespace Udisks2

} // namespace rivo
