// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DiscTracks.h"

#include <string>
#include <string_view>

namespace rivo {

// A cue sheet's disc: its FILE lines name files from `folder` (BINARY and
// MOTOROLA files as they stand, WAVE files by their data chunk), laid end to
// end as the disc holds them; each track runs from its first INDEX to the
// next track's, across files where the next FILE line comes between a
// track's INDEX 00 and INDEX 01; PREGAP and POSTGAP add sectors the files do
// not hold; REM SESSION starts a session; CATALOG, ISRC, TITLE and PERFORMER
// are kept, FLAGS, SONGWRITER, CDTEXTFILE and other REM lines are let be.
// Lines end at LF (a CR before it is a blank); keywords in any case. A
// line that is none of these, or a sheet that makes no disc, is the problem
// "line N (KEYWORD)" with what is wrong.
[[nodiscard]] DiscTableRead ReadCueSheet(std::string_view sheet, const std::string& folder);

} // namespace rivo
