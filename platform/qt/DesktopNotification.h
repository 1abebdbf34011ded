// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/FailureNotice.h"

#include <string>

namespace rivo {

class Dialogs;

// The text as a notification of the session's notification service, with no
// fallback; false when there is none or it did not answer.
bool NotifyDesktop(const std::string& text);

// A failure told through the session's notification service
// (org.freedesktop.Notifications, summary "Rivo", the installed icon
// org.rivo.Rivo, the desktop entry's name as a hint, normal urgency); the
// text as text, escaped for a server that reads markup; without a service,
// the error box titled "RIVO", which the caller waits for.
class DesktopNotification : public FailureNotice {
public:
    explicit DesktopNotification(Dialogs& fallback) : fallback_(fallback) {}
    void tell(const std::string& text) override;

private:
    Dialogs& fallback_;
};

} // namespace rivo
