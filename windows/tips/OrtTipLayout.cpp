// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "OrtTipLayout.h"


namespace {

using K = ControlKind;

// The buttons and the check box carry the 3-D controls' usual font.
constexpr ControlFont Sans825{"MS Sans Serif", 8.25, true};
constexpr ControlFont Sans975{"MS Sans Serif", 9.75, true};

// Tab order follows the tab column, not the row order: Retry 1, text 2, OK 3, Cancel 4, More Info
// 5, check box 6. The panel comes last so that it lies behind the rest. The buttons start 1440
// twips apart and are 1215 wide, leaving 15 pixels between them; the check box takes the next
// step, 5760, and ends at 8295, level with the text's right edge.
constexpr ControlRow Controls[] = {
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

// In pixels, at 15 twips each: left 8, top 300, 561 wide and 152 high.
constexpr WindowRow Window{"ORTTIP", "ORT Tips", 120, 4500, 8415, 2280};

} // namespace

const WindowRow& OrtTipWindowLayout()
{
    return Window;
}

// The span refers to the static table and takes its length from it, so it stays valid for the
// whole run.
std::span<const ControlRow> OrtTipControls()
{
    return Controls;
}
