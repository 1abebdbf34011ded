// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

#include <span>

class QWidget;

namespace rivo {

// The window a hint accompanies, on the screen: its frame (title bar
// included), each of its controls (the title bar and the menu bar count as
// controls) and the control the hint is about, which it keeps clear of most.
struct HintedWindow {
    QRect frame;
    std::span<const QRect> controls;
    QRect caller;
};

// Where a hint beside a window goes, always on the screen: at its stored
// place when that covers none of the window's controls, else at the nearest
// place that covers none (against a control's edge or the window's); when no
// place on the screen is clear, beside the window on the side that leaves the
// most of it uncovered, the control the hint is about above all.
[[nodiscard]] QRect HintPlace(const QRect& stored, const HintedWindow& beside, const QRect& available);

// Places the tips window: a hint clear of the controls of the window it
// accompanies (`beside`), above all of the one with the focus, which the
// hint is about; anything else at its stored place.
void PlaceTipWindow(QWidget* tipWindow, const QWidget* beside);

} // namespace rivo
