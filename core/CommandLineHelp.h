// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace rivo {

// What `rivo --help` prints: the usage of every option of the table
// (CommandLineOptions), what DISC may be, each option's paragraph in
// columns, and where the drives and files come from; no line is wider than
// 79 columns.
[[nodiscard]] std::string CommandLineHelp();

} // namespace rivo
