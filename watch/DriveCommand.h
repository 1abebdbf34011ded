// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace rivo {

// rivo --insert DRIVE IMAGE and rivo --eject DRIVE, from the command line
// rivo was given; the exit status.
int RunDriveCommand(int argc, char** argv);

} // namespace rivo
