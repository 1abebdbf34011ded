// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace rivo {

// The track files a cue sheet's FILE entries name, in their order, as paths
// beside the sheet (spelled as the folder spells them); empty for a sheet
// that makes no disc (ReadDiscTable) or names a file elsewhere. Only the
// sheet is read, and the files looked at.
[[nodiscard]] std::vector<std::string> CueTrackFiles(const std::string& sheetPath);

} // namespace rivo
