// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CommandLineOptions.h"

namespace rivo {

// rivo --insert DRIVE IMAGE and rivo --eject DRIVE, from the command line
// read (as many words as the option's row takes); the exit status. DRIVE is
// a drive letter: "E", "e", "E:" or "e:\\".
int RunInsertCommand(const CommandLine& line);
int RunEjectCommand(const CommandLine& line);

} // namespace rivo
