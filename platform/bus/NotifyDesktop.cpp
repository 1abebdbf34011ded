// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "NotifyDesktop.h"

#include "BusConnection.h"

#include "core/ShownText.h"

#include <cstring>

namespace rivo {

namespace {

constexpr const char* Service = "org.freedesktop.Notifications";
constexpr const char* Path = "/org/freedesktop/Notifications";
constexpr const char* Interface = "org.freedesktop.Notifications";
// A server listing more capabilities than this is read no further.
constexpr int MostCapabilities = 256;

// The server reads the body as markup when it says so (body-markup).
bool ReadsMarkup(const BusConnection& bus)
{
    const BusReply reply = CallMethod(bus, Service, Path, Interface, "GetCapabilities");
    // A server that does not say is taken to read markup: escaping loses nothing there.
    if (!reply.message || sd_bus_message_enter_container(reply.message.get(), 'a', "s") < 0)
        return true;
    const char* capability = nullptr;
    for (int read = 0; read < MostCapabilities && sd_bus_message_read_basic(reply.message.get(), 's', &capability) > 0; ++read) {
        if (std::strcmp(capability, "body-markup") == 0)
            return true;
    }
    return false;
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
    // The summary is plain text to the specification, but not to every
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
