// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtModifierState.h"

#include <QGuiApplication>

namespace rivo {

int QtModifierState::current()
{
    const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
    // Each held modifier is added once, so Shift with Ctrl gives Shift + Ctrl; none held gives 0,
    // and others such as Meta are left out.
    int state = 0;
    if (held & Qt::ShiftModifier)
        state += Shift;
    if (held & Qt::ControlModifier)
        state += Ctrl;
    if (held & Qt::AltModifier)
        state += Alt;
    return state;
}

} // namespace rivo
