// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace rivo {

// What keeps a mount busy, as far as this user can see: the processes whose
// current or root folder, or an open file, is inside `mountPoint`, as
// "1234 (wine), 1240 (game.exe)" (the first few); "" when none is found.
[[nodiscard]] std::string HoldersOf(const std::string& mountPoint, const std::string& proc = "/proc");

} // namespace rivo
