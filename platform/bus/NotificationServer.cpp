// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "NotificationServer.h"

namespace rivo {

namespace NotificationServer {

namespace {

// A server listing more capabilities than this is read no further.
constexpr int MostCapabilities = 256;
constexpr std::size_t LongestCapability = 256;

} // namespace

std::optional<std::set<std::string>> CapabilitiesOf(const BusConnection& bus)
{
    std::set<std::string> capabilities;
    const BusReply reply = CallMethod(bus, Service, Path, Interface, "GetCapabilities");
    if (!reply.message || sd_bus_message_enter_container(reply.message.get(), 'a', "s") < 0)
        return std::nullopt;
    const char* capability = nullptr;
    for (int read = 0; read < MostCapabilities && sd_bus_message_read_basic(reply.message.get(), 's', &capability) > 0;
         ++read) {
        const std::string named(capability ? capability : "");
        if (named.size() <= LongestCapability)
            capabilities.insert(named);
    }
    return capabilities;
}

} // namespace NotificationServer

} // namespace rivo
