// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "windows/ControlRow.h"

#include <span>

// The appearance of the main window RIVO as data: the window and one row per
// control, in the window's order (earlier rows lie in front of later ones).
// Positions and sizes in twips, relative to the client area; 15 twips are
// one pixel.

// The window's picture: a shipped file, drawn from the top left at its own
// size, and read as its format says without asking every image reader.
inline constexpr const char* RivoPicture = "rivo.bmp";
inline constexpr const char* RivoPictureFormat = "bmp";

// The labels' size while they show "OK" or "ALT".
inline constexpr double EnlargedLabelPoints = 18;

[[nodiscard]] const WindowRow& RivoWindowLayout();
[[nodiscard]] std::span<const ControlRow> RivoControls();
