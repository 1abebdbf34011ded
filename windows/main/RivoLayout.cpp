// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "RivoLayout.h"


namespace {

using K = ControlKind;

constexpr ControlFont Sans975{"MS Sans Serif", 9.75, true};
constexpr ControlFont Sans12{"MS Sans Serif", 12, true};
constexpr ControlFont Serif30{"Times New Roman", 30, true};

// The CD-audio control is driven by commands only; its button bar would only
// offer buttons that do nothing, so it stays hidden.
constexpr ControlRow Controls[] = {
    // name        kind                  caption                                      left  top   width height font     colour           tab         flags
    {"MMControl1", K::MultimediaControl, "",                                          1680, 2880, 3540, 495,   {},      WindowText,      NoTabIndex, Hidden},
    {"Label5",     K::Label,             "Click To Edit Disk",                        4200, 120,  975,  495,   Sans975, {0, 0, 0},       NoTabIndex, Wrapped | Framed},
    {"Label4",     K::Label,             "Version 1.0",                               2280, 360,  1695, 255,   Sans12,  {0, 0, 255},     NoTabIndex, Wrapped},
    {"Label3",     K::Label,             "Copyright \u00a9 2026 The Rivo developers", 240,  2400, 4935, 375,   Sans12,  {0, 128, 0},     NoTabIndex, Wrapped},
    {"Label2",     K::Label,             "Rivo",                                      240,  120,  2175, 615,   Serif30, {0, 0, 192},     NoTabIndex, Wrapped},
    {"Label1",     K::Label,             "",                                          360,  720,  4695, 615,   Sans12,  {255, 255, 255}, NoTabIndex, Wrapped},
};

constexpr WindowRow Window{"RIVO", "Rivo", 945, 2985, 5325, 3420};

} // namespace

const WindowRow& RivoWindowLayout()
{
    return Window;
}

std::span<const ControlRow> RivoControls()
{
    return Controls;
}
