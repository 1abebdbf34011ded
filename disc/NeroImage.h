// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DiscTracks.h"

#include <string>

namespace rivo {

// A Nero image's disc: its footer (NER5 with a 64-bit offset, NERO with a
// 32-bit one) names the chunk table, read whole when it is at most 4 MiB
// and lies inside the file: the tracks of each session from its DAOX/DAOI
// (disc-at-once: pregap, start and end in the file, sector size, mode) or
// ETN2/ETNF (track-at-once) chunk, their places on the disc from CUEX/CUES
// where it has them, SINF's track counts checked against them, and the
// disc's and tracks' CD-TEXT titles and performers from CDTX. A table that
// makes no disc is the problem naming its chunk ("the DAOX chunk: ...").
[[nodiscard]] DiscTableRead ReadNeroImage(const std::string& path);

} // namespace rivo
