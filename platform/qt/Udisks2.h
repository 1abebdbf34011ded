// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QMap>
#include <QString>
#include <QVariantMap>

#include <optional>
#include <string>
#include <vector>

namespace rivo {

// The system's disk service, udisks2, over D-Bus: what its object manager
// lists, and the loop set-up and mount the desktop uses for discs and
// images. Every call answers within a few seconds, or fails.
namespace Udisks2 {

inline const QString Service = QStringLiteral("org.freedesktop.UDisks2");
inline const QString Root = QStringLiteral("/org/freedesktop/UDisks2");
inline const QString DriveInterface = QStringLiteral("org.freedesktop.UDisks2.Drive");
inline const QString BlockInterface = QStringLiteral("org.freedesktop.UDisks2.Block");
inline const QString FilesystemInterface = QStringLiteral("org.freedesktop.UDisks2.Filesystem");
inline const QString LoopInterface = QStringLiteral("org.freedesktop.UDisks2.Loop");

using InterfaceProperties = QMap<QString, QVariantMap>;
using ManagedObjects = QMap<QDBusObjectPath, InterfaceProperties>;

// The types above known to the D-Bus marshalling; call before any signal
// that carries them is connected.
void RegisterTypes();

// The system bus: the one DBUS_SYSTEM_BUS_ADDRESS names, as for every
// D-Bus client.
[[nodiscard]] QDBusConnection SystemBus();

struct Objects {
    ManagedObjects objects;
    QString error;   // empty when udisks2 answered
};
[[nodiscard]] Objects List(const QDBusConnection& bus);

// A byte-string property (ay, NUL-terminated) as text.
[[nodiscard]] std::string ByteString(const QVariant& value);
// Every mount point of a Filesystem interface's properties.
[[nodiscard]] std::vector<std::string> MountPoints(const QVariantMap& filesystem);

// The block object of a device node, or of the loop device backed by an
// image file; nullopt when udisks2 lists none.
[[nodiscard]] std::optional<QDBusObjectPath> BlockOf(const ManagedObjects& objects, const std::string& source);
// The block objects of a drive object.
[[nodiscard]] std::vector<QDBusObjectPath> BlocksOfDrive(const ManagedObjects& objects, const QDBusObjectPath& drive);

struct Answer {
    QString value;   // object path or mount point
    QString error;   // empty on success
};
// A read-only loop device over an image file; its block object. Autoclear
// is not set: a loop device with autoclear is detached at its last close,
// which the probe that finds its file system is.
[[nodiscard]] Answer LoopSetup(const QDBusConnection& bus, const std::string& image);
// Waits until the object carries a Filesystem interface (its InterfacesAdded,
// or a change of its properties), for at most withinMs; false when it does
// not by then.
[[nodiscard]] bool WaitForFilesystem(const QDBusConnection& bus, const QDBusObjectPath& block, int withinMs);
// Mounts a block's file system where the desktop would; the mount point.
[[nodiscard]] Answer Mount(const QDBusConnection& bus, const QDBusObjectPath& block);
// Has the loop device detached once the last user closes it (after its
// unmount); false when udisks2 refuses.
bool SetAutoclear(const QDBusConnection& bus, const QDBusObjectPath& loop);
// Detaches a loop device (Loop.Delete); false when udisks2 refuses.
bool DeleteLoop(const QDBusConnection& bus, const QDBusObjectPath& loop);

// How a medium came to be mounted, or why not.
struct MountOutcome {
    enum class State {
        Mounted,        // mountPoint names its root
        NoFileSystem,   // udisks2 finds nothing to mount (an audio or blank disc)
        NoService,      // no system bus, or no udisks2 on it: nothing was tried
        Failed,         // udisks2 refused or failed; error says why
    };
    State state = State::Failed;
    std::string mountPoint;
    std::string error;
};

// Mounts a device (a disc in an optical drive) as the desktop does, or uses
// the mount it has.
[[nodiscard]] MountOutcome MountDevice(const QDBusConnection& bus, const std::string& device);
// Mounts a plain ISO image as the desktop's image mounter does: a loop device
// already set up over the image is reused (and its mount, if any); else a
// read-only LoopSetup, a wait for the loop device's file system, the Mount,
// and only then SetAutoclear, so the loop device goes with the unmount. A
// loop device it set up for a mount that fails is deleted again.
[[nodiscard]] MountOutcome MountImage(const QDBusConnection& bus, const std::string& image);

} // namespace Udisks2

namespace Udisks2 {

struct Released {
    bool ok = false;
    bool busy = false;       // something still uses the mount
    std::string mountPoint;  // where it was mounted, "" when it was not
    std::string error;       // why not, for the user
};
// Unmounts the file system of the loop device over an image and deletes the
// loop device; ok when nothing of it was left to undo.
[[nodiscard]] Released ReleaseImage(const QDBusConnection& bus, const std::string& image);
// Unmounts an optical drive's disc and ejects it.
[[nodiscard]] Released EjectDevice(const QDBusConnection& bus, const std::string& device);

} // namespace Udisks2

} // namespace rivo
