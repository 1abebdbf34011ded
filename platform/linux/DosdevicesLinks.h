// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Result.h"

#include <string>

namespace rivo {

// A drive's two entries in a dosdevices folder, changed so that a program
// reading through them never finds one missing: each new link is made under
// a name of its own, then renamed over the old one. Either both new links
// are made or nothing is changed; the root folder's link is renamed first.

// x:: to `medium`; x: to `root`, or no x: when root is "".
[[nodiscard]] Result ReplaceDriveLinks(const std::string& folder, char letter, const std::string& medium,
                                       const std::string& root);
// Removes x:: and x: (both spellings of the letter).
[[nodiscard]] Result RemoveDriveLinks(const std::string& folder, char letter);

} // namespace rivo
