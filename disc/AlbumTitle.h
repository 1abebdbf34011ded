// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace rivo {

// An audio disc's CD-TEXT album title: from an optical drive through
// libcdio, from a cue sheet its TITLE before the first TRACK; "" for any
// other medium and a disc without one.
[[nodiscard]] std::string AlbumTitleOf(const std::string& mediumSource);

// The TITLE before a cue sheet's first TRACK (in quotes up to the closing
// one, else the rest of the line), "" when there is none; lines end at LF,
// keywords in any case, only the first CueSheetReadLimit bytes read.
inline constexpr std::size_t CueSheetReadLimit = 256 * 1024;
[[nodiscard]] std::string CueSheetTitle(std::string_view sheet);

} // namespace rivo
