// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace rivo {

class Dialogs;
struct Program;

// Where the windows tell of a failure. Each one gets a line on standard error
// ("rivo: ..."), for whoever started Rivo from a terminal; one the user must
// know of before going on (a file that could not be written) is also shown
// in the error box, and the call returns once the user has acknowledged it.
void ReportFailure(Dialogs& dialogs, const std::string& message);
// A failure that leaves nothing for the user to do (a courtesy backup, a
// program that would not start after Rivo has done its part).
void LogFailure(const std::string& message);
// A failure that spoils the start-up the user expected (the disc's program
// would not start, no disc in the drive, a mount that failed): told by the
// failure notice as well as on standard error, and the run ends with exit
// status 1.
void TellFailure(Program& program, const std::string& message);
// Told as TellFailure tells, of a failure the start-up goes on after (an
// answer that could not be stored holds for this run): the exit status stays.
void TellFailureAndGoOn(Program& program, const std::string& message);
// A drive that holds no disc or does not exist, which ends the start-up:
// told as TellFailure tells when the user asked for the run; a log line
// only (exit status 1) for a start-up the watcher ran, which no one waits
// for: the medium went before it looked.
void TellDriveGone(Program& program, const std::string& message);

} // namespace rivo
