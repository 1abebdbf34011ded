// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <optional>
#include <string>

namespace rivo {

// Started from the menu with no disc in any drive: a window says so and
// offers to open a disc image, chosen in a file dialog that shows the image
// types and keeps its history in Rivo's folder; closing the dialog goes back
// to the offer. The chosen file's path (as the file system spells it), or
// nullopt when the user closes the window.
[[nodiscard]] std::optional<std::string> AskForDiscImage();

// The file dialog's filter of disc images.
// Names are matched with their case: discs copied from other systems often
// have upper-case names.
inline constexpr const char* DiscImageFilter =
    QT_TRANSLATE_NOOP("Rivo", "Disc images (*.iso *.cue *.toc *.nrg *.ISO *.CUE *.TOC *.NRG);;All files (*)");

} // namespace rivo
