// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/services/Dialogs.h"

namespace rivo {

// Input box and message boxes as modal Qt dialogs.
class QtDialogs : public Dialogs {
public:
    std::string inputBox(const std::string& prompt, const std::string& title, const std::string& defaultAnswer) override;
    int messageBox(const std::string& text, int style, const std::string& title) override;
    void reportError(const std::string& text) override;
};

} // namespace rivo
