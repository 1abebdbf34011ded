// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QComboBox;
class QWidget;

namespace rivo {

// What assistive technologies are told of Rivo's windows beyond what Qt
// tells by itself: the main window and the editor are windows, the tips
// window a dialog (its description, set by the tips, is the tip's text), and
// widgets marked below are read as marked. Installed once, before the first
// window is shown.
void InstallAccessibleRoles();

// A container whose children are read in the Tab order: each field after
// the label that names it (its buddy), the controls Tab skips at the end.
void ReadChildrenInTabOrder(QWidget* container);

// A label that reacts to a click: read as a button whose press action
// clicks it, named by its accessible name.
void ReadAsButton(QWidget* label);

// A drop-down list read by its name (its label's text) with the choice shown
// as its value and as its text: Qt names a list on Linux by its choice, so a
// screen reader said the choice where the label belongs and no value.
void ReadAsChoice(QComboBox* list);

} // namespace rivo
