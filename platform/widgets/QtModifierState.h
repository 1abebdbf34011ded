// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/services/ModifierState.h"

namespace rivo {

// Reads the keyboard's modifiers from the window system, so a key that was
// held before any window appeared still counts.
class QtModifierState : public ModifierState {
public:
    int current() override;
};

} // namespace rivo
