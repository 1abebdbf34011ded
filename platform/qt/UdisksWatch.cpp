// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "UdisksWatch.h"

#include "WatchLog.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusObjectPath>

namespace rivo {

// Turns udisks2's D-Bus signals into one inserted_ call for each disc that arrives, passing its
// device node. A signal is mostly taken as a hint: lookAgain lists the objects afresh and compares
// them with present_, the state shared by all the slots, and arrived makes the call and marks the
// medium as counted, which blocks repeats. listDrives fills present_ at the start and after
// udisks2 returns, marking the discs it finds as counted so that they are not told. The signals
// are connected before that first listing, so a change that falls between the two is not lost.
// Without a bus nothing is connected and present_ stays empty.
UdisksWatch::UdisksWatch(Inserted inserted, QObject* parent)
    : QObject(parent), inserted_(std::move(inserted)), bus_(Udisks2::SystemBus())
{
    if (!bus_.isConnected()) {
        WatchLog("there is no system bus: optical drives are not watched");
        return;
    }
    // D-Bus signals reach Qt only through its name-based connect.
    bus_.connect(Udisks2::Service, QString(), "org.freedesktop.DBus.Properties", "PropertiesChanged", this,
                 SLOT(propertiesChanged(QDBusMessage)));
    bus_.connect(Udisks2::Service, Udisks2::Root, "org.freedesktop.DBus.ObjectManager", "InterfacesAdded", this,
                 SLOT(interfacesAdded(QDBusMessage)));
    bus_.connect(Udisks2::Service, Udisks2::Root, "org.freedesktop.DBus.ObjectManager", "InterfacesRemoved", this,
                 SLOT(interfacesRemoved(QDBusMessage)));
    // The D-Bus library's own signal when the bus closes the connection.
    bus_.connect(QString(), "/org/freedesktop/DBus/Local", "org.freedesktop.DBus.Local", "Disconnected", this,
                 SLOT(busDisconnected()));
    // WatchForOwnerChange reports both the loss and the return of the service name, so one watcher
    // serves both slots; this object owns it as its parent.
    udisks_ = new QDBusServiceWatcher(Udisks2::Service, bus_, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(udisks_, &QDBusServiceWatcher::serviceUnregistered, this, &UdisksWatch::udisksGone);
    connect(udisks_, &QDBusServiceWatcher::serviceRegistered, this, &UdisksWatch::udisksBack);
    listDrives();
}

// Replaces present_ as a whole, but only after udisks2 has answered: a failed listing leaves the
// map as it was, and udisksBack tries again when the service appears.
void UdisksWatch::listDrives()
{
    const Udisks2::Objects listed = Udisks2::List(bus_);
    if (!listed.error.isEmpty()) {
        WatchLog("udisks2 does not answer (" + listed.error.toStdString() + "): optical drives are watched once it does");
        return;
    }
    present_.clear();
    for (auto it = listed.objects.begin(); it != listed.objects.end(); ++it) {
        const QVariantMap drive = it.value().value(Udisks2::DriveInterface);
        // MediaAvailable goes straight into counted. A drive that holds a disc starts as {true,
        // "uuid ..."} and arrived passes over it; an empty one starts as {false, ""}, so its next
        // disc is told.
        if (it.value().contains(Udisks2::DriveInterface) && isOpticalDrive(drive))
            present_[it.key().path()] = {drive.value("MediaAvailable").toBool(), IdentityOf(listed.objects, it.key().path())};
    }
    WatchLog("watching " + std::to_string(present_.size()) + " optical drive(s) through udisks2");
}

void UdisksWatch::busDisconnected()
{
    WatchLog("the system bus has gone away: the watch ends with a failure, to be started again");
    QCoreApplication::exit(1);
}

// What is stored describes objects of a service that has ended, so it is dropped; udisksBack fills
// the map from a new listing.
void UdisksWatch::udisksGone()
{
    WatchLog("udisks2 has gone away: optical drives are watched again once it is back");
    present_.clear();
}

void UdisksWatch::udisksBack()
{
    WatchLog("udisks2 is back");
    listDrives();
}

// Optical speaks of the medium in the drive, so an empty drive is recognised by the kinds it
// accepts instead, such as "optical_cd" in MediaCompatibility.
bool UdisksWatch::isOpticalDrive(const QVariantMap& drive)
{
    if (drive.value("Optical").toBool())
        return true;
    for (const QString& kind : drive.value("MediaCompatibility").toStringList())
        if (kind.startsWith("optical"))
            return true;
    return false;
}

// The first block with a UUID or a label decides, and on one block the UUID comes before the
// label. The prefix keeps the two apart: "uuid 1234" never equals "label 1234". The result is
// empty while nothing has been probed, and for a disc that has neither, so callers must read empty
// as unknown and not as a different disc.
QString UdisksWatch::IdentityOf(const Udisks2::ManagedObjects& objects, const QString& drive)
{
    for (const QDBusObjectPath& block : Udisks2::BlocksOfDrive(objects, QDBusObjectPath(drive))) {
        const QVariantMap properties = objects.value(block).value(Udisks2::BlockInterface);
        if (const QString uuid = properties.value("IdUUID").toString(); !uuid.isEmpty())
            return "uuid " + uuid;
        if (const QString label = properties.value("IdLabel").toString(); !label.isEmpty())
            return "label " + label;
    }
    return {};
}

// The arguments are the interface name, the changed values and the names of invalidated
// properties; the last are not read, and a message with fewer than two arguments is dropped.
void UdisksWatch::propertiesChanged(const QDBusMessage& message)
{
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() < 2)
        return;
    const QString interface = arguments.at(0).toString();
    const QVariantMap changed = qdbus_cast<QVariantMap>(arguments.at(1));
    if (interface == Udisks2::DriveInterface) {
        const QString drive = message.path();
        if (changed.contains("MediaAvailable")) {
            // A medium that leaves resets the entry to uncounted with no identity, so the same
            // disc put in again is told again. The present_.count test keeps a drive that is not
            // optical from gaining an entry here.
            if (changed.value("MediaAvailable").toBool())
                lookAgain(drive);
            else if (present_.count(drive))
                present_[drive] = {};
        } else if (changed.contains("MediaChangeDetected") || changed.contains("OpticalNumAudioTracks")) {
            // These properties do not say by themselves whether a disc is new, so the drive's
            // whole state is read again.
            lookAgain(drive);
        }
    } else if (interface == Udisks2::BlockInterface) {
        // The signal carries only what changed, which need not include Drive, so the owning drive
        // is looked up in a full listing. A block that belongs to no optical drive is dropped by
        // lookAgain.
        const Udisks2::Objects listed = Udisks2::List(bus_);
        const QDBusObjectPath block(message.path());
        const auto found = listed.objects.find(block);
        if (found != listed.objects.end())
            lookAgain(found.value().value(Udisks2::BlockInterface).value("Drive").value<QDBusObjectPath>().path());
    }
}

void UdisksWatch::interfacesAdded(const QDBusMessage& message)
{
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() < 2)
        return;
    const QString path = arguments.at(0).value<QDBusObjectPath>().path();
    const auto interfaces = qdbus_cast<Udisks2::InterfaceProperties>(arguments.at(1));
    if (interfaces.contains(Udisks2::DriveInterface)) {
        const QVariantMap drive = interfaces.value(Udisks2::DriveInterface);
        if (isOpticalDrive(drive)) {
            // emplace leaves an existing entry alone, so a repeated announcement does not make a
            // counted disc new. If the block device is not listed yet, arrived changes nothing,
            // and the block's own InterfacesAdded brings the disc up again.
            present_.emplace(path, Medium {});
            if (drive.value("MediaAvailable").toBool())
                arrived(path);
        }
    } else if (interfaces.contains(Udisks2::BlockInterface)) {
        // A drive is listed before its block device: the disc it came with
        // is started once the block device is there.
        lookAgain(interfaces.value(Udisks2::BlockInterface).value("Drive").value<QDBusObjectPath>().path());
    }
}

// Only the loss of the Drive interface matters; other removals leave the entry. A drive plugged in
// again starts uncounted, so a disc inside it is told.
void UdisksWatch::interfacesRemoved(const QDBusMessage& message)
{
    if (message.arguments().isEmpty())
        return;
    const QString path = message.arguments().at(0).value<QDBusObjectPath>().path();
    const auto interfaces = qdbus_cast<QStringList>(message.arguments().value(1));
    if (interfaces.contains(Udisks2::DriveInterface))
        present_.erase(path);
}

// Asks udisks2 what an optical drive holds now: no medium, the one already
// counted (whose identity may only now be known), or another one.
void UdisksWatch::lookAgain(const QString& drive)
{
    const Udisks2::Objects listed = Udisks2::List(bus_);
    const auto found = listed.objects.find(QDBusObjectPath(drive));
    if (found == listed.objects.end() || !found.value().contains(Udisks2::DriveInterface))
        return;
    const QVariantMap properties = found.value().value(Udisks2::DriveInterface);
    if (!isOpticalDrive(properties))
        return;
    // Creates an uncounted entry for a drive not seen before, which is why the optical test has to
    // come first.
    Medium& medium = present_[drive];
    // Audio tracks count as a medium even while MediaAvailable is false; the entry is emptied only
    // when both signs are missing.
    if (!properties.value("MediaAvailable").toBool() && properties.value("OpticalNumAudioTracks").toUInt() == 0) {
        medium = {};
        return;
    }
    const QString identity = IdentityOf(listed.objects, drive);
    // Both identities must be known for a swap: "uuid A" to "uuid B" is a new disc, while "" to
    // "uuid A" is the same disc probed late, and "uuid A" to "" keeps what is stored.
    if (medium.counted && !medium.identity.isEmpty() && !identity.isEmpty() && identity != medium.identity)
        medium.counted = false; // swapped with no empty phase
    if (medium.counted) {
        if (medium.identity.isEmpty())
            medium.identity = identity;
        return;
    }
    arrived(drive);
}

// A disc is counted only once a block with a device node is found. Without one the entry stays
// uncounted, so a later signal can still tell it.
void UdisksWatch::arrived(const QString& drive)
{
    const auto known = present_.find(drive);
    if (known == present_.end() || known->second.counted)
        return; // not an optical drive, or its medium is already counted
    const Udisks2::Objects listed = Udisks2::List(bus_);
    for (const QDBusObjectPath& block : Udisks2::BlocksOfDrive(listed.objects, QDBusObjectPath(drive))) {
        const QVariantMap properties = listed.objects.value(block).value(Udisks2::BlockInterface);
        // PreferredDevice is the name meant to be shown to users, often a stable link; Device, the
        // plain node, stands in when it is empty.
        std::string device = Udisks2::ByteString(properties.value("PreferredDevice"));
        if (device.empty())
            device = Udisks2::ByteString(properties.value("Device"));
        if (!device.empty()) {
            // Stored before the callback runs, so a signal handled meanwhile finds the disc
            // already counted.
            known->second = {true, IdentityOf(listed.objects, drive)};
            inserted_(device);
            return;
        }
    }
}

} // namespace rivo
