// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace rivo {

// Shows the help file "RIVO.HLP" in the program's help window.
class HelpEngine {
public:
    virtual ~HelpEngine() = default;
    virtual void showContents() = 0;
    virtual void showTopic(int contextNumber) = 0;
};

} // namespace rivo
