// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

// One control of a window's fixed layout, as a row of that window's table.
// The three windows describe their controls with these rows and build them
// with BuildControls (ControlBuilder.h); the code that reacts to events
// lives apart from the tables.

enum class ControlKind {
    Label,
    Button,
    TextBox,            // one line
    MultiLineText,      // word-wrapped, with a vertical scroll bar
    DropDownList,       // a list that cannot be typed into
    CheckBox,
    Panel,              // a raised frame behind other controls
    MultimediaControl,  // the CD-audio control: driven by commands, nothing to see
    NoVisiblePart,      // a system service the designer placed on the form; no widget
};

// The designer's font; no face means the window's own font.
struct ControlFont {
    const char* face = "";
    double points = 0;
    bool bold = false;

    bool operator==(const ControlFont&) const = default;
};

// What differs from a plain, visible, enabled control, by name.
enum ControlFlag : unsigned {
    NoFlags = 0,
    Hidden = 1u << 0,        // not visible when the window opens
    Disabled = 1u << 1,
    NoTabStop = 1u << 2,     // keeps its tab index but Tab passes it by
    Framed = 1u << 3,        // a thin line around a label
    RightAligned = 1u << 4,  // a field's label, against its field
    Wrapped = 1u << 5,       // a label of several lines, from the top left; shown as plain text
};

[[nodiscard]] constexpr ControlFlag operator|(ControlFlag a, ControlFlag b)
{
    return static_cast<ControlFlag>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

// A control without a tab index is never reached with Tab.
inline constexpr int NoTabIndex = -1;

// The window's own text colour.
inline constexpr QColor WindowText{};

// A window itself: its name (the object name), its caption, and its place
// and size on screen in twips; for a window with a menu bar, those of the
// client area below the bar.
struct WindowRow {
    const char* name = "";
    const char* caption = "";
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool operator==(const WindowRow&) const = default;
};

struct ControlRow {
    const char* name = "";     // the control's name, and the widget's object name
    ControlKind kind = ControlKind::Label;
    const char* caption = "";  // UTF-8
    int left = 0;              // twips, within the window's client area
    int top = 0;
    int width = 0;
    int height = 0;
    ControlFont font;
    QColor colour;             // of the text; WindowText for the window's own
    int tabIndex = NoTabIndex;
    ControlFlag flags = NoFlags;

    [[nodiscard]] bool has(ControlFlag flag) const { return (flags & flag) != 0; }
    bool operator==(const ControlRow&) const = default;
};
