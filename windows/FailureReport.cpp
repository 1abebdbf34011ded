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
    LogFailure(message);
    program.exitStatus = 1;
    if (program.services.failureNotice)
        program.services.failureNotice->tell(message);
}

} // namespace rivo
