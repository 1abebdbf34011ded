// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ArgumentDrive.h"
#include "DriveTable.h"

#include <optional>

namespace rivo {

// The run for the first drive of the table, A to Z, whose medium source (an
// optical drive or a disc image) holds a disc, as what the disc is: a data
// disc as its letter, an audio disc in audio mode on that drive. nullopt
// when no drive holds a disc.
[[nodiscard]] std::optional<ArgumentRun> FirstDiscDrive(DriveTable& drives);

} // namespace rivo
