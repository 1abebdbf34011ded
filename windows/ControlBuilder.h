// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ControlRow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace rivo {

// The widget type each kind of control is built as.
template <ControlKind Kind>
struct WidgetOfKind;
template <> struct WidgetOfKind<ControlKind::Label> { using Type = QLabel; };
template <> struct WidgetOfKind<ControlKind::Button> { using Type = QPushButton; };
template <> struct WidgetOfKind<ControlKind::TextBox> { using Type = QLineEdit; };
template <> struct WidgetOfKind<ControlKind::MultiLineText> { using Type = QPlainTextEdit; };
template <> struct WidgetOfKind<ControlKind::DropDownList> { using Type = QComboBox; };
template <> struct WidgetOfKind<ControlKind::CheckBox> { using Type = QCheckBox; };
template <> struct WidgetOfKind<ControlKind::Panel> { using Type = QFrame; };
template <> struct WidgetOfKind<ControlKind::MultimediaControl> { using Type = QWidget; };
// A control without a visible part has no widget to ask for.

// A window's built controls, one per row of its table in the table's order
// (nullptr for a control without a visible part).
class BuiltControls {
public:
    BuiltControls() = default;
    explicit BuiltControls(std::vector<QWidget*> widgets) : widgets_(std::move(widgets)) {}

    // The widget of a row found with RowNamed, as its kind's type.
    template <ControlKind Kind>
    [[nodiscard]] typename WidgetOfKind<Kind>::Type* operator[](RowOf<Kind> row) const
    {
        return static_cast<typename WidgetOfKind<Kind>::Type*>(widgets_.at(row.index));
    }
    // The widget of the row at that place in the table.
    [[nodiscard]] QWidget* at(std::size_t index) const { return widgets_.at(index); }

private:
    std::vector<QWidget*> widgets_;
};

// Builds a window's controls from its table, as children of `parent`: each
// widget named after its control, placed and sized from twips, with its
// font, colour and flags. Earlier rows lie in front of later ones (they are
// made last), and Tab visits the tab stops by tab index.
[[nodiscard]] BuiltControls BuildControls(QWidget* parent, std::span<const ControlRow> rows);

// Names, captions, places and fixes the size of a window without a menu bar.
void PlaceWindow(QWidget* window, const WindowRow& row);

} // namespace rivo
