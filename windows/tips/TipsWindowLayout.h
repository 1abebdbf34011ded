// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "windows/ControlRow.h"

#include <span>

namespace rivo {

// The appearance of the tips window ORTTIP as data: the window and one row
// per control, in the window's order (earlier rows lie in front of later
// ones). Positions and sizes in twips; 15 twips are one pixel.

[[nodiscard]] const WindowRow& TipsWindowLayout();
[[nodiscard]] std::span<const ControlRow> TipsWindowControls();

// The table, in a namespace of its own with the names it is written with.
// Windows find a row by its control's name when they are compiled
// (RowNamed, ControlRow.h).
namespace TipsWindowTable {

using K = ControlKind;

// The buttons and the check box carry the 3-D controls' usual font.
inline constexpr ControlFont Sans825{"MS Sans Serif", 8.25, true};
inline constexpr ControlFont Sans975{"MS Sans Serif", 9.75, true};

inline constexpr ControlRow Rows[] = {
    // name        kind              caption                       left  top   width height font     colour      tab         flags
    {"CMDialog1",  K::NoVisiblePart, "",                           5880, 1680, 0,    0,     {},      WindowText, NoTabIndex, Hidden},
    {"Check3D1",   K::CheckBox,      "Don't show this info again", 5760, 1800, 2535, 375,   Sans825, WindowText, 6,          NoFlags},
    {"Command3D4", K::Button,        "More Info",                  4440, 1800, 1215, 375,   Sans825, WindowText, 5,          Hidden},
    {"Command3D3", K::Button,        "Cancel",                     3000, 1800, 1215, 375,   Sans825, WindowText, 4,          Hidden},
    {"Command3D2", K::Button,        "OK",                         1560, 1800, 1215, 375,   Sans825, WindowText, 3,          Hidden},
    {"Text1",      K::MultiLineText, "",                           120,  120,  8175, 1575,  Sans975, WindowText, 2,          NoFlags},
    {"Command3D1", K::Button,        "Retry",                      120,  1800, 1215, 375,   Sans825, WindowText, 1,          Hidden},
    {"Panel3D1",   K::Panel,         "",                           0,    0,    8415, 2295,  {},      WindowText, NoTabIndex, NoFlags},
};

} // namespace TipsWindowTable

inline constexpr std::span<const ControlRow> TipsWindowControlRows{TipsWindowTable::Rows};

} // namespace rivo
