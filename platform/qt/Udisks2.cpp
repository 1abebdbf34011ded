// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Udisks2.h"

#include "platform/linux/MountTable.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QThread>

#include <fcntl.h>
#include <unistd.h>

Q_DECLARE_METATYPE(Udisks2::InterfaceProperties)
Q_DECLARE_METATYPE(Udisks2::ManagedObjects)

namespace Udisks2 {

namespace {

constexpr int AnswerWithinMs = 3000;

QString ErrorOf(const QDBusMessage& reply)
{
    if (reply.type() == QDBusMessage::ErrorMessage)
        return reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
    return {};
}

bool NamesSource(const QVariantMap& block, const QVariantMap& loop, const std::string& source)
{
    for (const char* key : {"Device", "PreferredDevice"}) {
        const std::string device = ByteString(block.value(key));
        if (!device.empty() && SameFile(device, source))
            return true;
    }
    const std::string backing = ByteString(loop.value("BackingFile"));
    return !backing.empty() && SameFile(backing, source);
}

} // namespace

void RegisterTypes()
{
    qDBusRegisterMetaType<InterfaceProperties>();
    qDBusRegisterMetaType<ManagedObjects>();
}

QDBusConnection SystemBus()
{
    RegisterTypes();
    return QDBusConnection::systemBus();
}

Objects List(const QDBusConnection& bus)
{
    if (!bus.isConnected())
        return {{}, QStringLiteral("there is no system bus")};
    const QDBusMessage call = QDBusMessage::createMethodCall(Service, Root, "org.freedesktop.DBus.ObjectManager",
                                                             "GetManagedObjects");
    const QDBusMessage reply = bus.call(call, QDBus::Block, AnswerWithinMs);
    if (const QString error = ErrorOf(reply); !error.isEmpty())
        return {{}, error};
    if (reply.arguments().isEmpty())
        return {{}, QStringLiteral("udisks2 gave no answer")};
    return {qdbus_cast<ManagedObjects>(reply.arguments().first()), {}};
}

std::string ByteString(const QVariant& value)
{
    QByteArray bytes = value.toByteArray();
    if (value.canConvert<QDBusArgument>())
        bytes = qdbus_cast<QByteArray>(value.value<QDBusArgument>());
    while (!bytes.isEmpty() && bytes.back() == '\0')
        bytes.chop(1);
    return bytes.toStdString();
}

std::vector<std::string> MountPoints(const QVariantMap& filesystem)
{
    const QVariant value = filesystem.value("MountPoints");
    QList<QByteArray> points;
    if (value.canConvert<QDBusArgument>())
        points = qdbus_cast<QList<QByteArray>>(value.value<QDBusArgument>());
    else
        points = value.value<QList<QByteArray>>();
    std::vector<std::string> result;
    for (const QByteArray& point : points) {
        const std::string text = ByteString(point);
        if (!text.empty())
            result.push_back(text);
    }
    return result;
}

std::optional<QDBusObjectPath> BlockOf(const ManagedObjects& objects, const std::string& source)
{
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        if (it.value().contains(BlockInterface) &&
            NamesSource(it.value().value(BlockInterface), it.value().value(LoopInterface), source))
            return it.key();
    }
    return std::nullopt;
}

std::vector<QDBusObjectPath> BlocksOfDrive(const ManagedObjects& objects, const QDBusObjectPath& drive)
{
    std::vector<QDBusObjectPath> blocks;
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        if (!it.value().contains(BlockInterface))
            continue;
        if (it.value().value(BlockInterface).value("Drive").value<QDBusObjectPath>() == drive)
            blocks.push_back(it.key());
    }
    return blocks;
}

Answer LoopSetup(const QDBusConnection& bus, const std::string& image)
{
    const int fd = ::open(image.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {{}, QStringLiteral("the image cannot be opened")};
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Root + "/Manager", "org.freedesktop.UDisks2.Manager",
                                                       "LoopSetup");
    call << QVariant::fromValue(QDBusUnixFileDescriptor(fd)) << QVariantMap {{"read-only", true}};
    const QDBusMessage reply = bus.call(call, QDBus::Block, AnswerWithinMs);
    ::close(fd);
    if (const QString error = ErrorOf(reply); !error.isEmpty())
        return {{}, error};
    if (reply.arguments().isEmpty())
        return {{}, QStringLiteral("udisks2 gave no loop device")};
    const QString loop = reply.arguments().first().value<QDBusObjectPath>().path();
    // Gone again once unmounted, as the desktop's image mounter leaves it; a
    // udisks2 that cannot do this still mounts.
    QDBusMessage autoclear = QDBusMessage::createMethodCall(Service, loop, LoopInterface, "SetAutoclear");
    autoclear << true << QVariantMap {};
    bus.call(autoclear, QDBus::Block, AnswerWithinMs);
    return {loop, {}};
}

Answer Mount(const QDBusConnection& bus, const QDBusObjectPath& block)
{
    QDBusMessage call = QDBusMessage::createMethodCall(Service, block.path(), FilesystemInterface, "Mount");
    call << QVariantMap {};
    // A loop device just set up may not carry its file system yet.
    QString error;
    for (int attempt = 0; attempt < 5; ++attempt) {
        const QDBusMessage reply = bus.call(call, QDBus::Block, AnswerWithinMs);
        error = ErrorOf(reply);
        if (error.isEmpty())
            return {reply.arguments().value(0).toString(), {}};
        if (reply.errorName() != "org.freedesktop.DBus.Error.UnknownMethod" &&
            reply.errorName() != "org.freedesktop.DBus.Error.UnknownInterface")
            break;
        QThread::msleep(200);
    }
    return {{}, error};
}

} // namespace Udisks2
