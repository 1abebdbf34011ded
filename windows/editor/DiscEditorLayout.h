// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include "windows/ControlRow.h"
#include "windows/LayoutUnits.h"

#include <span>
#include <string_view>
#include <vector>

class QMenuBar;
class QWidget;

namespace rivo {

// The editor's appearance as data: every control with its place in twips
// (1/1440 inch, 15 to a pixel), and the menus. The window builds itself from
// these tables; what the controls do lives elsewhere.

// The window; its place and size are those of the client area below the
// menu bar.
[[nodiscard]] const WindowRow& DiscEditorLayout();

// In the window's order: earlier controls lie in front of later ones.
[[nodiscard]] std::span<const ControlRow> DiscEditorControls();

enum class EntryKind { Entry, Separator };
enum class EntryState { Enabled, Disabled, Hidden };

struct EditorMenuEntry {
    std::string_view menuName;
    std::string_view menuCaption;
    std::string_view name;
    EntryKind kind = EntryKind::Entry;
    std::string_view caption;
    EntryState state = EntryState::Enabled;

    bool operator==(const EditorMenuEntry&) const = default;
};

[[nodiscard]] const std::vector<EditorMenuEntry>& EditorMenus();

inline constexpr QColor WindowGrey{192, 192, 192};

// The font of every control that names none.
[[nodiscard]] QFont EditorDefaultFont();

// Creates the menus on the bar; each menu and action is named after its entry.
void BuildEditorMenus(QMenuBar* bar);

// The table, in a namespace of its own with the names it is written with.
// Windows find a row by its control's name when they are compiled
// (RowNamed, ControlRow.h).
namespace DiscEditorTable {

using K = ControlKind;

inline constexpr QColor DarkBlue{0, 0, 192};
inline constexpr ControlFlag FieldLabel = RightAligned | NoTabStop;
inline constexpr ControlFlag ReadOnlyField = Disabled | NoTabStop;
inline constexpr ControlFlag Service = NoTabStop | Hidden;

// Every control takes the window's font (EditorDefaultFont).
inline constexpr ControlRow Rows[] = {
    // name         kind              caption                                                     left  top   width height font colour      tab flags
    {"Command7",    K::Button,        "Find",                                                     4800, 2760, 615,  255,   {},  WindowText, 9,  NoFlags},
    {"Text7",       K::TextBox,       "",                                                         1320, 2730, 3375, 285,   {},  WindowText, 3,  NoFlags},
    {"MsgBlaster1", K::NoVisiblePart, "",                                                         0,    0,    0,    0,     {},  WindowText, 0,  Service},
    {"Command6",    K::Button,        ">",                                                        5160, 600,  255,  195,   {},  WindowText, 11, Hidden},
    {"Command5",    K::Button,        "<",                                                        5160, 240,  255,  195,   {},  WindowText, 10, Hidden},
    {"Text6",       K::TextBox,       "",                                                         3360, 360,  1815, 285,   {},  WindowText, 19, ReadOnlyField},
    {"Text5",       K::TextBox,       "",                                                         1320, 360,  1935, 285,   {},  WindowText, 17, ReadOnlyField},
    {"Command4",    K::Button,        "Exit w/o Update",                                          3120, 3120, 1575, 495,   {},  WindowText, 5,  NoFlags},
    {"Command3",    K::Button,        "Update and Exit",                                          1320, 3120, 1575, 495,   {},  WindowText, 4,  NoFlags},
    {"CMDialog1",   K::NoVisiblePart, "",                                                         4920, 3120, 0,    0,     {},  WindowText, 0,  Service},
    {"Command2",    K::Button,        "Find",                                                     4800, 2280, 615,  255,   {},  WindowText, 8,  NoFlags},
    {"Text4",       K::TextBox,       "",                                                         1320, 2280, 3375, 285,   {},  WindowText, 2,  NoFlags},
    {"Command1",    K::Button,        "Find",                                                     4800, 1800, 615,  255,   {},  WindowText, 7,  NoFlags},
    {"Text3",       K::TextBox,       "",                                                         1320, 1800, 3375, 285,   {},  WindowText, 1,  NoFlags},
    {"Text2",       K::TextBox,       "",                                                         1320, 1320, 4095, 285,   {},  WindowText, 0,  NoFlags},
    {"Combo1",      K::DropDownList,  "",                                                         1320, 840,  1575, 300,   {},  WindowText, 6,  NoFlags},
    {"Text1",       K::TextBox,       "",                                                         120,  360,  1095, 285,   {},  WindowText, 16, ReadOnlyField},
    {"Label7",      K::Label,         "Alt Command:",                                             0,    2760, 1215, 255,   {},  WindowText, 21, FieldLabel},
    {"Label6",      K::Label,         "Rivo Version 1.0  Copyright (C) 2026 The Rivo developers", 240,  0,    5175, 255,   {},  DarkBlue,   20, NoTabStop},
    {"Label1",      K::Label,         "",                                                         5040, 840,  375,  255,   {},  WindowText, 18, NoTabStop},
    {"Label5",      K::Label,         "Directory:",                                               360,  2280, 855,  255,   {},  WindowText, 15, FieldLabel},
    {"Label4",      K::Label,         "Command:",                                                 240,  1800, 975,  255,   {},  WindowText, 14, FieldLabel},
    {"Label3",      K::Label,         "Description:",                                             120,  1320, 1095, 255,   {},  WindowText, 13, FieldLabel},
    {"Label2",      K::Label,         "Disk Class:",                                              240,  840,  975,  255,   {},  WindowText, 12, FieldLabel},
};

} // namespace DiscEditorTable

inline constexpr std::span<const ControlRow> DiscEditorControlRows{DiscEditorTable::Rows};

} // namespace rivo
