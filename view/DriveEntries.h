// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Result.h"

#include <string>

namespace rivo {

// A kept drive's entries in a dosdevices folder. While a view holds drive
// X, "x:" names the view's mount point and there is no "x::" (so Wine
// reads the drive as a folder, with the view's .windows-label and
// .windows-serial); entries that were there before are set aside as
// "x:.rivo-aside" and "x::.rivo-aside" and put back after. Every change is
// a link made under a name of its own ("x:.rivo-new<pid>") renamed in, so
// that a reader never finds "x:" missing, and GiveBackDrive, run after a
// keeper was killed at any step, leaves the drive as it was before.

// Points x: at `mountPoint`, setting aside what x: and x:: named.
[[nodiscard]] Result TakeDrive(const std::string& folder, char letter, const std::string& mountPoint);
// Points a taken drive's x: at another view, in one rename.
[[nodiscard]] Result SwitchDrive(const std::string& folder, char letter, const std::string& mountPoint);
// Removes an x: that names a view (a path starting with `viewPrefix`),
// puts back what was set aside, and removes the letter's stray
// "*.rivo-new*" entries.
void GiveBackDrive(const std::string& folder, char letter, const std::string& viewPrefix);

// Where a dosdevices entry points ("" for none, or for no link).
[[nodiscard]] std::string LinkTarget(const std::string& path);

} // namespace rivo
