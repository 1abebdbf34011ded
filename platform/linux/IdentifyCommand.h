// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace rivo {

// rivo --identify [--ids] [DISC]: prints the disc's identity line as
// RIVO.DAT records it, with --ids an audio disc's MusicBrainz and FreeDB
// ids after it, one a line; the exit status. What names no disc, or a drive that holds
// none that can be read, is told on standard error with status 1 (2 for a
// path that is no disc), and nothing is printed.
int RunIdentifyCommand(const std::string& argument, bool withIds);

} // namespace rivo
