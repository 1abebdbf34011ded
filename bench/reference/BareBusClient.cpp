// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The reference for the watcher's memory: a bare Qt Core program that
// listens on the system bus for udisks2's new objects and waits, the way any
// small Qt D-Bus client would, with nothing tuned.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>

#include <cstdio>

namespace {

class Listener : public QObject {
    Q_OBJECT
public slots:
    void interfacesAdded(const QDBusMessage&) { std::puts("added"); }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Listener listener;
    QDBusConnection bus = QDBusConnection::systemBus();
    bus.connect("org.freedesktop.UDisks2", "/org/freedesktop/UDisks2", "org.freedesktop.DBus.ObjectManager",
                "InterfacesAdded", &listener, SLOT(interfacesAdded(QDBusMessage)));
    std::fprintf(stderr, "listening\n");
    return QCoreApplication::exec();
}

#include "BareBusClient.moc"
