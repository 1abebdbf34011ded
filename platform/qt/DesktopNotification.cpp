// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopNotification.h"

#include "platform/Dialogs.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

#include <cstdlib>
#include <filesystem>

namespace {

constexpr int AnswerWithinMs = 3000;

// Only a bus the session names: asking for one that is not there would have
// the D-Bus library start a bus of its own on the X display.
bool SessionHasABus()
{
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address)
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    return runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
}

bool Notify(const std::string& text)
{
    if (!SessionHasABus())
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                                                       "org.freedesktop.Notifications", "Notify");
    call << QStringLiteral("Rivo") << 0u << QStringLiteral("rivo") << QStringLiteral("Rivo")
         << QString::fromStdString(text) << QStringList() << QVariantMap() << -1;
    return bus.call(call, QDBus::Block, AnswerWithinMs).type() == QDBusMessage::ReplyMessage;
}

} // namespace

void DesktopNotification::tell(const std::string& text)
{
    if (!Notify(text))
        fallback_.reportError(text);
}
