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
// A read-only loop device over an image file; its block object.
[[nodiscard]] Answer LoopSetup(const QDBusConnection& bus, const std::string& image);
// Mounts a block's file system where the desktop would; the mount point.
[[nodiscard]] Answer Mount(const QDBusConnection& bus, const QDBusObjectPath& block);

} // namespace Udisks2
