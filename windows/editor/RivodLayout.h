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

// The editor's appearance as data: every control with its place in twips
// (1/1440 inch, 15 to a pixel), and the menus. The window builds itself from
// these tables; what the controls do lives elsewhere.

// The window; its place and size are those of the client area below the
// menu bar.
[[nodiscard]] const WindowRow& RivodWindowLayout();

// In the window's order: earlier controls lie in front of later ones.
[[nodiscard]] std::span<const ControlRow> RivodControls();

enum class EntryKind { Entry, Separator };
enum class EntryState { Enabled, Disabled, Hidden };

struct RivodMenuEntry {
    std::string_view menuName;
    std::string_view menuCaption;
    std::string_view name;
    EntryKind kind = EntryKind::Entry;
    std::string_view caption;
    EntryState state = EntryState::Enabled;

    bool operator==(const RivodMenuEntry&) const = default;
};

[[nodiscard]] const std::vector<RivodMenuEntry>& RivodMenus();

inline constexpr QColor WindowGrey{192, 192, 192};

// The font of every control that names none.
[[nodiscard]] QFont RivodDefaultFont();

// Creates the menus on the bar; each menu and action is named after its entry.
void BuildRivodMenus(QMenuBar* bar);
