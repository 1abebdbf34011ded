// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace rivo {

// Whether a drive's medium source holds a medium now: an image file always
// does; an optical drive answers whether a disc is in it (a drive that cannot
// tell counts as holding one, so that the read that follows says more).
[[nodiscard]] bool HasMedium(const std::string& source);

// Where the medium is mounted already: the device's mount, or for a disc
// image the mount of the loop device backed by it.
[[nodiscard]] std::optional<std::string> CurrentMountPoint(const std::string& source,
                                                           const std::string& mounts = "/proc/self/mounts",
                                                           const std::string& blockClass = "/sys/class/block");

} // namespace rivo
