// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Rivo: identify the disc in the drive, look it up in RIVO.DAT, launch or play it.
// This file only wires: the command line is read by the one table of
// options (core/CommandLineOptions.h); the options of rivo's own are
// answered here, with the Linux services alone; everything else runs in the
// windows program or the watcher, each run in this process's place, so
// these commands never load the window toolkit.

#include "core/ArgumentText.h"
#include "core/CommandLineHelp.h"
#include "core/CommandLineOptions.h"
#include "core/ShownText.h"
#include "platform/linux/IdentifyCommand.h"
#include "platform/linux/InstalledProgram.h"
#include "platform/linux/MergeCommand.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace rivo;

namespace {

int PrintHelp(const CommandLine&)
{
    std::fputs(CommandLineHelp().c_str(), stdout);
    return 0;
}

int PrintVersion(const CommandLine&)
{
    std::printf("rivo %s\n", RIVO_VERSION);
    return 0;
}

int Identify(const CommandLine& line)
{
    return RunIdentifyCommand(JoinArguments(line.words), line.has("--ids"));
}

int Merge(const CommandLine& line)
{
    return RunMergeCommand(line.words.front(), line.has("--theirs"));
}

// The options rivo answers itself; the others' program runs in its place.
constexpr OptionHandler<int (*)(const CommandLine&)> OwnOptions[] = {
    {"--identify", &Identify},
    {"--help", &PrintHelp},
    {"--version", &PrintVersion},
    {"--merge", &Merge},
};
static_assert(AnswersItsOptions(OptionProgram::Rivo, OwnOptions), "every option of rivo's own needs its handler");

// Runs one of Rivo's own programs in this process's place, with the same
// arguments: found beside the executable in the build tree, in the
// library-executable folder once installed. Returns only when it cannot.
int HandOverTo(const char* fileName, const char* purpose, char** argv)
{
    const InstalledProgram program = FindInstalledProgram(fileName, {".", RIVO_LIBEXEC_FOLDER});
    const std::string problem = program.path.empty() ? program.problem : RunInstead(program.path, argv);
    std::fprintf(stderr, "rivo: cannot %s: %s\n", purpose, ShownText(problem).c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    const CommandLine line = ReadCommandLine(OptionProgram::Rivo, {argv + 1, argv + argc});
    if (!line.problem.empty()) {
        std::fputs(UsageErrorLine(line.problem).c_str(), stderr);
        return UsageErrorStatus;
    }
    // A DISC alone, or a single-dash word: the window toolkit takes its own
    // options (-platform ...) first, and the windows refuse what is left.
    const OptionProgram program = line.option ? line.option->program : OptionProgram::Windows;
    switch (program) {
    case OptionProgram::Rivo:
        return (*HandlerOf(*line.option, OwnOptions))(line);
    case OptionProgram::Windows:
        return HandOverTo(RIVO_WINDOWS_PROGRAM, "open its windows", argv);
    case OptionProgram::Watch:
        return HandOverTo(RIVO_WATCH_PROGRAM, "run its watcher", argv);
    }
    return 1;
}
