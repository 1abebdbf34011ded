// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "FailureReport.h"

#include "core/ShownText.h"
#include "core/services/Dialogs.h"
#include "core/services/FailureNotice.h"
#include "core/services/Services.h"
#include "Program.h"

#include <cstdio>

namespace rivo {

// Sends a failure message to standard error and, depending on what the user has to know, on to the
// error box or the failure notice. Every path passes through LogFailure; TellDriveGone chooses
// between TellFailure and a log line, and TellFailure only adds the exit status to
// TellFailureAndGoOn.
void LogFailure(const std::string& message)
{
    std::fprintf(stderr, "rivo: %s\n", ShownText(message).c_str());
}

void ReportFailure(Dialogs& dialogs, const std::string& message)
{
    LogFailure(message);
    dialogs.reportError(message);
}

void TellFailure(Program& program, const std::string& message)
{
    program.exitStatus = 1;
    TellFailureAndGoOn(program, message);
}

void TellDriveGone(Program& program, const std::string& message)
{
    if (!program.unasked) {
        TellFailure(program, message);
        return;
    }
    program.exitStatus = 1;
    LogFailure(message + " (the drive changed before the start-up the watcher ran for it looked: nothing is shown)");
}

void TellFailureAndGoOn(Program& program, const std::string& message)
{
    LogFailure(message);
    // The notice service may be absent; the log line is then the only trace.
    if (program.services.failureNotice)
        program.services.failureNotice->tell(message);
}

} // namespace rivo
