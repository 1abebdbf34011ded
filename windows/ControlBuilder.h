// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ControlRow.h"

#include <QString>
#include <QWidget>

#include <span>

// Builds a window's controls from its table, as children of `parent`: each
// widget named after its control, placed and sized from twips, with its
// font, colour and flags. Earlier rows lie in front of later ones (they are
// made last), and Tab visits the tab stops by tab index.
void BuildControls(QWidget* parent, std::span<const ControlRow> rows);

// Names, captions, places and fixes the size of a window without a menu bar.
void PlaceWindow(QWidget* window, const WindowRow& row);

// The built control of that name; the table guarantees it exists.
template <typename Widget>
[[nodiscard]] Widget* ControlNamed(const QWidget* parent, const char* name)
{
    auto* widget = parent->findChild<Widget*>(QString::fromUtf8(name), Qt::FindDirectChildrenOnly);
    Q_ASSERT(widget);
    return widget;
}
