// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>

namespace rivo {

// The English texts that reach the windows from tables and from the core
// (the layouts' captions, the windows' titles, the menus, the field hints,
// the spoken names, the prompts and titles of the dialogs), each marked here
// for Qt Linguist, which finds no text in a table of plain literals; they
// are translated where they are shown (Translated, platform/widgets/
// Translation.h). A test checks that every caption of the layouts is here.
[[nodiscard]] std::span<const char* const> LayoutCaptions();

} // namespace rivo
