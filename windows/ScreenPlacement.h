// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

class QWidget;

namespace rivo {

// The layouts give each window's client area in screen pixels of a
// 640 x 480 desktop. On a smaller screen, or at a scale factor that makes it
// so, a window keeps its stored place moved just enough to lie on the
// screen's available area.

// `area` moved the least distance that puts it inside `available`; an area
// larger than `available` keeps its top or left edge on it.
[[nodiscard]] QRect MovedOnto(const QRect& area, const QRect& available);

// Places a top-level window's client area (inside any frame) at `client`,
// moved onto the window's screen.
void PlaceClientArea(QWidget* window, const QRect& client);

} // namespace rivo
