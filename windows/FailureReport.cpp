#include "FailureReport.h"

#include "platform/Dialogs.h"

#include <cstdio>

void LogFailure(const std::string& message)
{
    std::fprintf(stderr, "rivo: %s\n", message.c_str());
}

void ReportFailure(Dialogs& dialogs, const std::string& message)
{
    LogFailure(message);
    dialogs.reportError(message);
}
