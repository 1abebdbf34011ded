// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "IdentityLine.h"

#include "DatabaseFile.h"

#include <utility>

namespace rivo {

// Joins the audio number and both texts into one line once each text has passed UnstorablePart.
// The first text refused ends the call with a failure naming it.
IdentityLine FormatIdentityLine(const DiscIdentity& identity)
{
    const std::pair<const char*, const std::string*> texts[] = {
        {"volume label", &identity.DiscLabel},
        {"size text", &identity.DiscSizeText},
    };
    for (const auto& [name, text] : texts) {
        if (const char* problem = UnstorablePart(*text))
            return {Result::failure(std::string("The disc's ") + name + " holds " + problem + ", which RIVO.DAT cannot store."), ""};
    }
    // The texts go between the quotes unescaped, which is sound only because the loop has checked
    // both.
    return {Result::success(), std::to_string(identity.AudioId) + ",\"" + identity.DiscLabel + "\",\"" + identity.DiscSizeText + "\""};
}

} // namespace rivo
