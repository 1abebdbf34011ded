// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace rivo {

// An audio disc's CD-TEXT album title: from an optical drive through
// libcdio, from a disc image its table's (a cue sheet's TITLE before the
// first TRACK, a cdrdao table's CD_TEXT, a Nero image's CDTX); "" for any
// other medium and a disc without one.
[[nodiscard]] std::string AlbumTitleOf(const std::string& mediumSource);

} // namespace rivo
