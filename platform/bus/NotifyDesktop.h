// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace rivo {

// The text as a notification of the session's notification service
// (org.freedesktop.Notifications, the summary given (just "Rivo" when it
// holds a character of markup), the installed icon
// org.rivo.Rivo, the desktop entry's name as a hint, normal urgency); the
// text as text, escaped for a server that reads markup. False when the
// session has no bus or no service, or it did not answer.
bool NotifyDesktop(const std::string& text, const std::string& summary = "Rivo");

// Every character that markup gives a meaning written as its entity.
[[nodiscard]] std::string MarkupEscaped(const std::string& text);

} // namespace rivo
