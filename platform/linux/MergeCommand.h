// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace rivo {

// `rivo --merge OTHER [--theirs]`: another copy of the database merged into
// the data folder's RIVO.DAT (MergeCopy's rules) through the one save every
// writer takes; what it did is printed (added, the same, each conflict with
// both versions). A conflict copy a sync tool left beside RIVO.DAT is renamed
// *.merged after. The exit status: 0 merged, 1 refused (nothing written).
[[nodiscard]] int RunMergeCommand(const std::string& other, bool takeTheirs);

} // namespace rivo
