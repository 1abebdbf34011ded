// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

#include <span>

class QWidget;

namespace rivo {

// Where a hint beside a window goes: at its stored place when that covers
// none of the window's buttons, else at the nearest place on the screen
// beside, below or above them (or on their other side) that covers none; if
// every place covers some, the one that covers the least of them.
[[nodiscard]] QRect HintPlace(const QRect& stored, std::span<const QRect> buttons, const QRect& available);

// Places the tips window: a hint clear of the buttons of the window it
// accompanies (`beside`), anything else at its stored place.
void PlaceTipWindow(QWidget* tipWindow, const QWidget* beside);

} // namespace rivo
