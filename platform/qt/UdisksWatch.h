// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Udisks2.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QObject>

#include <functional>
#include <map>
#include <string>

namespace rivo {

// Watches udisks2 on the system bus for a disc arriving in an optical drive:
// the drive's MediaAvailable turning true (MediaChangeDetected and changes
// of its block device make it look again), a drive that comes with a disc
// in it, started once its block device is listed, or a disc swapped with no
// empty phase: the block device's IdUUID (or, without one, its IdLabel)
// changing from one disc's to another's while the medium stays available.
// Each disc counts one insertion; a disc already in when the watch starts is
// left alone. Without a system bus it says once that optical drives are not
// watched. When udisks2 goes away and comes back, the drives are listed
// afresh (what is in them then is left alone); when the bus itself goes, the
// watch ends the program with a failure status so that its unit restarts it.
class UdisksWatch : public QObject {
    Q_OBJECT
public:
    using Inserted = std::function<void(const std::string& device)>;

    explicit UdisksWatch(Inserted inserted, QObject* parent = nullptr);

private slots:
    void propertiesChanged(const QDBusMessage& message);
    void interfacesAdded(const QDBusMessage& message);
    void interfacesRemoved(const QDBusMessage& message);
    void busDisconnected();
    void udisksGone();
    void udisksBack();

private:
    struct Medium {
        bool counted = false;   // the medium in the drive has been told
        QString identity;       // its block's IdUUID or IdLabel, "" before udisks2 has probed it
    };

    void listDrives();
    void arrived(const QString& drive);
    void lookAgain(const QString& drive);
    [[nodiscard]] static bool isOpticalDrive(const QVariantMap& drive);
    [[nodiscard]] static QString IdentityOf(const Udisks2::ManagedObjects& objects, const QString& drive);

    Inserted inserted_;
    QDBusConnection bus_;
    QDBusServiceWatcher* udisks_ = nullptr;
    std::map<QString, Medium> present_;   // optical drive object -> what is in it
};

} // namespace rivo
