// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DiscIdentity.h"

#include "base/Result.h"

#include <string>

namespace rivo {

// The disc's identity as RIVO.DAT records it, for `rivo --identify`:
// DiscId, VolLabel and SizeText, `0,"GAME DISC"," 42"`, without a line end.
// Failed: why the identity cannot be stored; line is then empty.
struct IdentityLine : Result {
    std::string line;
};

// A label holding a double quote or a line break cannot be stored in
// RIVO.DAT (nothing there is escaped): printed as it stands it would read as
// other fields or a second record, so it is refused.
[[nodiscard]] IdentityLine FormatIdentityLine(const DiscIdentity& identity);

} // namespace rivo
