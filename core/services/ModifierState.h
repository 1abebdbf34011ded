// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace rivo {

// The keyboard's modifiers held right now, as the main window's key handler
// takes them: Shift 1, Ctrl 2, Alt 4, added up.
class ModifierState {
public:
    static constexpr int Shift = 1;
    static constexpr int Ctrl = 2;
    static constexpr int Alt = 4;

    virtual ~ModifierState() = default;
    [[nodiscard]] virtual int current() = 0;
};

} // namespace rivo
