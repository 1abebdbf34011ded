// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SessionBlocks.h"

#include <algorithm>

namespace rivo {

SessionBlocks::SessionBlocks(std::unique_ptr<IsoBlockSource> disc, std::int64_t sessionStart)
    : disc_(std::move(disc)), sessionStart_(sessionStart)
{
}

bool SessionBlocks::read(std::int64_t first, std::int64_t count, char* into)
{
    if (first < 0 || count < 0 || count > blockCount() || first > blockCount() - count)
        return false;
    // The part below the session's start comes from the session itself.
    const std::int64_t below = std::clamp<std::int64_t>(sessionStart_ - first, 0, count);
    if (below > 0 && !disc_->read(sessionStart_ + first, below, into))
        return false;
    return below == count || disc_->read(first + below, count - below, into + below * IsoBlockBytes);
}

} // namespace rivo
