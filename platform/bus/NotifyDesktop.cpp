// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "NotifyDesktop.h"

#include "BusConnection.h"
#include "NotificationServer.h"

#include "core/ShownText.h"


namespace rivo {

namespace {

using namespace NotificationServer;

// The server reads the body as markup when it says so (body-markup); a
// server that does not say is taken to read markup: escaping loses nothing
// there.
bool ReadsMarkup(const BusConnection& bus)
{
    const std::optional<std::set<std::string>> capabilities = CapabilitiesOf(bus);
    return !capabilities || capabilities->count("body-markup") != 0;
}

} // namespace

std::string MarkupEscaped(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        if (c == '&')
            escaped += "&amp;";
        else if (c == '<')
            escaped += "&lt;";
        else if (c == '>')
            escaped += "&gt;";
        else
            escaped += c;
    }
    return escaped;
}

bool NotifyDesktop(const std::string& text, const std::string& summary)
{
    const BusConnection bus = OpenSessionBus();
    if (!bus.connected())
        return false;
    const std::string shown = ShownText(text);
    const std::string body = ReadsMarkup(bus) ? MarkupEscaped(shown) : shown;
    // The summary is plain text by the notification protocol, but not to every
    // server: one that could read as markup says only "Rivo".
    const std::string shownSummary = ShownText(summary);
    const std::string title = shownSummary.find_first_of("<>&") == std::string::npos ? shownSummary : "Rivo";
    // A failed start-up is worth a look but no emergency: normal urgency.
    const BusReply reply = CallMethod(bus, Service, Path, Interface, "Notify", [&body, &title](sd_bus_message* call) {
        return sd_bus_message_append(call, "susssasa{sv}i", "Rivo", 0u, "org.rivo.Rivo", title.c_str(), body.c_str(), 0, 2,
                                     "desktop-entry", "s", "org.rivo.Rivo", "urgency", "y", 1, -1);
    });
    return reply.message != nullptr;
}

} // namespace rivo
