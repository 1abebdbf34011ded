// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopNotification.h"

#include "core/FailureTitle.h"
#include "core/services/Dialogs.h"
#include "platform/bus/NotifyDesktop.h"

namespace rivo {

void DesktopNotification::tell(const std::string& text)
{
    if (!NotifyDesktop(text, FailureTitle(text)))
        fallback_.reportError(text);
}

} // namespace rivo
