// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace rivo {

// rivo --insert DRIVE IMAGE and rivo --eject DRIVE, from the words after
// the option (as many as its row of the command line's table takes); the
// exit status. DRIVE is a drive letter: "E", "e", "E:" or "e:\\".
int RunInsertCommand(const std::vector<std::string>& words);
int RunEjectCommand(const std::vector<std::string>& words);

} // namespace rivo
