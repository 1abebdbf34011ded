// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace rivo {

// The argument text the start-up works on: the program's arguments joined by
// single blanks, as one string; "" when there are none.
[[nodiscard]] std::string JoinArguments(const std::vector<std::string>& words);

} // namespace rivo
