// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BusConnection.h"

#include <optional>
#include <set>
#include <string>

namespace rivo {

// The session's notification service (org.freedesktop.Notifications) as
// every notification Rivo shows reaches it.
namespace NotificationServer {

inline constexpr const char* Service = "org.freedesktop.Notifications";
inline constexpr const char* Path = "/org/freedesktop/Notifications";
inline constexpr const char* Interface = "org.freedesktop.Notifications";

// What the server says it can do (GetCapabilities: "body-markup",
// "actions", ...); at most 256 of them are read. nullopt when it does not
// answer.
[[nodiscard]] std::optional<std::set<std::string>> CapabilitiesOf(const BusConnection& bus);

} // namespace NotificationServer

} // namespace rivo
