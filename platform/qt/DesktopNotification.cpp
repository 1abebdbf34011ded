// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopNotification.h"

#include "core/ShownText.h"
#include "platform/Dialogs.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

#include <cstdlib>
#include <filesystem>

namespace rivo {

namespace {

constexpr int AnswerWithinMs = 3000;
const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");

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

// The server reads the body as markup when it says so (body-markup): every
// character that markup gives a meaning is then written as its entity.
bool ReadsMarkup(QDBusConnection& bus)
{
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Interface, "GetCapabilities");
    const QDBusMessage reply = bus.call(call, QDBus::Block, AnswerWithinMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return true;   // a server that does not say is taken to read markup: escaping loses nothing there
    return reply.arguments().constFirst().toStringList().contains(QStringLiteral("body-markup"));
}

QString MarkupEscaped(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'&')
            escaped += QStringLiteral("&amp;");
        else if (c == u'<')
            escaped += QStringLiteral("&lt;");
        else if (c == u'>')
            escaped += QStringLiteral("&gt;");
        else
            escaped += c;
    }
    return escaped;
}

bool Notify(const std::string& text)
{
    if (!SessionHasABus())
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    const QString shown = QString::fromStdString(ShownText(text));
    const QString body = ReadsMarkup(bus) ? MarkupEscaped(shown) : shown;
    // A failed start-up is worth a look but no emergency: normal urgency.
    const QVariantMap hints = {{QStringLiteral("desktop-entry"), QStringLiteral("org.rivo.Rivo")},
                               {QStringLiteral("urgency"), QVariant::fromValue(static_cast<uchar>(1))}};
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Interface, "Notify");
    call << QStringLiteral("Rivo") << 0u << QStringLiteral("org.rivo.Rivo") << QStringLiteral("Rivo") << body
         << QStringList() << hints << -1;
    return bus.call(call, QDBus::Block, AnswerWithinMs).type() == QDBusMessage::ReplyMessage;
}

} // namespace

bool NotifyDesktop(const std::string& text)
{
    return Notify(text);
}

void DesktopNotification::tell(const std::string& text)
{
    if (!Notify(text))
        fallback_.reportError(text);
}

} // namespace rivo
