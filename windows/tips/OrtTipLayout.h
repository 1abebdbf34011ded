// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "windows/ControlRow.h"

#include <span>

// The appearance of the tips window ORTTIP as data: the window and one row
// per control, in the window's order (earlier rows lie in front of later
// ones). Positions and sizes in twips; 15 twips are one pixel.

[[nodiscard]] const WindowRow& OrtTipWindowLayout();
[[nodiscard]] std::span<const ControlRow> OrtTipControls();
