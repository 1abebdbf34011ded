// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "windows/ControlRow.h"

#include <span>

namespace rivo {

// The appearance of the main window RIVO as data: the window and one row per
// control, in the window's order (earlier rows lie in front of later ones).
// Positions and sizes in twips, relative to the client area; 15 twips are
// one pixel.

// The window's picture: a shipped file, drawn from the top left at its own
// size, and read as its format says without asking every image reader.
inline constexpr const char* TitlePicture = "rivo.bmp";
inline constexpr const char* TitlePictureFormat = "bmp";

// The labels' size while they show "OK" or "ALT".
inline constexpr double EnlargedLabelPoints = 18;

[[nodiscard]] const WindowRow& TitleWindowLayout();
[[nodiscard]] std::span<const ControlRow> TitleWindowControls();

// The table, in a namespace of its own with the names it is written with.
// Windows find a row by its control's name when they are compiled
// (RowNamed, ControlRow.h).
namespace TitleWindowTable {

using K = ControlKind;

inline constexpr ControlFont Sans975{"MS Sans Serif", 9.75, true};
inline constexpr ControlFont Sans12{"MS Sans Serif", 12, true};
inline constexpr ControlFont Serif30{"Times New Roman", 30, true};

// The CD-audio control is driven by commands only; its button bar would only
// offer buttons that do nothing, so it stays hidden.
inline constexpr ControlRow Rows[] = {
    // name        kind                  caption                                      left  top   width height font     colour           tab         flags
    {"MMControl1", K::MultimediaControl, "",                                          1680, 2880, 3540, 495,   {},      WindowText,      NoTabIndex, Hidden},
    {"Label5",     K::Label,             "Click To Edit Disk",                        4200, 120,  975,  495,   Sans975, {0, 0, 0},       NoTabIndex, Wrapped | Framed},
    {"Label4",     K::Label,             "Version 1.0",                               2280, 360,  1695, 255,   Sans12,  {0, 0, 255},     NoTabIndex, Wrapped},
    {"Label3",     K::Label,             "Copyright \u00a9 2026 The Rivo developers", 240,  2400, 4935, 375,   Sans12,  {0, 128, 0},     NoTabIndex, Wrapped},
    {"Label2",     K::Label,             "Rivo",                                      240,  120,  2175, 615,   Serif30, {0, 0, 192},     NoTabIndex, Wrapped},
    {"Label1",     K::Label,             "",                                          360,  720,  4695, 615,   Sans12,  {255, 255, 255}, NoTabIndex, Wrapped},
};

} // namespace TitleWindowTable

inline constexpr std::span<const ControlRow> TitleWindowControlRows{TitleWindowTable::Rows};

} // namespace rivo
