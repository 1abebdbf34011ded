// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QAccessibleInterface;
class QTextBrowser;

namespace rivo {

// The help text as assistive technologies read it: a read-only text whose
// characters, lines and caret they reach through its text interface, so a
// screen reader reads the topic line by line as the caret moves (Qt reads a
// text browser as a label, which a screen reader says by its name alone).
[[nodiscard]] QAccessibleInterface* NewHelpTextInterface(QTextBrowser* browser);

} // namespace rivo
