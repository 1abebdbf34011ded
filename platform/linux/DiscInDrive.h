// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace rivo {

// What to call the disc in a drive now (a drive letter, or a device or image
// as a start-up's argument names it): its entry's title when RIVO.DAT (as
// the start-up finds it) knows the disc, else its volume label; "" when it
// has neither. installedDefault is the shipped database, used as the
// start-up uses it when there is no RIVO.DAT yet.
[[nodiscard]] std::string NameOfDiscIn(const std::string& drive, std::string_view installedDefault);

// What the user is told when a drive's disc has changed:
// "Drive E: now holds Disc 2." (the name as above, else "another disc").
[[nodiscard]] std::string DiscChangeNotice(char letter, const std::string& drive, std::string_view installedDefault);

} // namespace rivo
