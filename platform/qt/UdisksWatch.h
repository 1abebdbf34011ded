// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>

#include <functional>
#include <map>
#include <string>

// Watches udisks2 on the system bus for a disc arriving in an optical drive:
// the drive's MediaAvailable turning true (MediaChangeDetected and changes
// of its block device make it look again), or a drive that comes with a disc
// in it, started once its block device is listed. Each drive counts one insertion until its
// medium has gone again; a disc already in when the watch starts is left
// alone. Without a system bus it says once that optical drives are not watched.
class UdisksWatch : public QObject {
    Q_OBJECT
public:
    using Inserted = std::function<void(const std::string& device)>;

    explicit UdisksWatch(Inserted inserted, QObject* parent = nullptr);

private slots:
    void propertiesChanged(const QDBusMessage& message);
    void interfacesAdded(const QDBusMessage& message);
    void interfacesRemoved(const QDBusMessage& message);

private:
    void arrived(const QString& drive);
    void lookAgain(const QString& drive);
    [[nodiscard]] static bool IsOpticalDrive(const QVariantMap& drive);

    Inserted inserted_;
    QDBusConnection bus_;
    std::map<QString, bool> present_;   // optical drive object -> a medium is in it
};
