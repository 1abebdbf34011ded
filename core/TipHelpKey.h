// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TipsFile.h"

#include "base/Result.h"

#include <optional>
#include <string_view>

namespace rivo {

// A help key as the tips' author types it: blanks around it ignored, then an
// optional minus and 1 to 9 digits. Tip 1's key is the number of tips, so it
// must be 1 or more.
struct TypedHelpKey : Result {
    // The key to store, kept as typed; nullopt when nothing was typed (the
    // key stays, and nothing is wrong).
    std::optional<TipKey> key;
};

// `current` is the key the tip has now, named in the message of a refusal.
[[nodiscard]] TypedHelpKey ReadTypedHelpKey(std::string_view typed, int tipNumber, const TipKey& current);

} // namespace rivo
