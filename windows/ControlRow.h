// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

#include <cstddef>
#include <span>
#include <string_view>

namespace rivo {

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

// The place of the row of that name in a table, the table's size when none
// has it.
[[nodiscard]] constexpr std::size_t RowIndexOf(std::span<const ControlRow> rows, std::string_view name)
{
    std::size_t i = 0;
    while (i < rows.size() && std::string_view(rows[i].name) != name)
        ++i;
    return i;
}

// Whether a table has a row of that name and kind.
[[nodiscard]] constexpr bool HasRow(std::span<const ControlRow> rows, std::string_view name, ControlKind kind)
{
    const std::size_t i = RowIndexOf(rows, name);
    return i < rows.size() && rows[i].kind == kind;
}

// A row of a window's table whose control is of that kind; BuiltControls
// (ControlBuilder.h) gives its widget with the widget's own type.
template <ControlKind Kind>
struct RowOf {
    std::size_t index = 0;
};

// Called only when a table has no row of the name and kind asked for; not a
// constant expression, so such a request does not compile.
void NoControlOfThatNameAndKind();

// The row of that name, found when the window is compiled: a name the table
// does not have, or a row of another kind, fails the build.
template <ControlKind Kind>
[[nodiscard]] consteval RowOf<Kind> RowNamed(std::span<const ControlRow> rows, std::string_view name)
{
    if (!HasRow(rows, name, Kind))
        NoControlOfThatNameAndKind();
    return {RowIndexOf(rows, name)};
}

} // namespace rivo
