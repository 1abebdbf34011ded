// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/services/FailureNotice.h"

#include <string>

namespace rivo {

class Dialogs;

// A failure told through the session's notification service
// (NotifyDesktop), titled with what failed (FailureTitle); without a
// service, the error box, which the caller waits for.
class DesktopNotification : public FailureNotice {
public:
    explicit DesktopNotification(Dialogs& fallback) : fallback_(fallback) {}
    void tell(const std::string& text) override;

private:
    Dialogs& fallback_;
};

} // namespace rivo
