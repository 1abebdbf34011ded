// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace rivo {

struct SharedState;

// Moves a recorded path to the drive the disc is in: every occurrence of the
// first three characters of the default drive (record 1's VolLabel, "D:\"),
// in upper or in lower case, is overwritten in place with DrivePath ("E:\").
// The text keeps its length; scanning goes on over what was just written.
// Audio discs (AudioId not 0) and an empty default drive change nothing.
std::string& SubstituteDrive(std::string& text, const SharedState& state);

} // namespace rivo
