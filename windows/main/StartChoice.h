// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/linux/ArgumentDrive.h"
#include "platform/linux/DriveTable.h"

#include <string>
#include <vector>

namespace rivo {

// What a start with these words (the program's arguments once the window
// toolkit has taken its own) runs.
struct StartChoice {
    enum class Kind {
        Run,            // run.driveArgument is the run's argument
        Refused,        // run.problem and run.exitStatus say what is wrong
        WrongOption,    // run.problem names the option (exit status 2)
        NothingChosen,  // no disc, and the user opened no image: end (status 0)
    };
    Kind kind = Kind::Run;
    ArgumentRun run;
    std::vector<std::string> datFolders;   // the --dats folders, as absolute paths
};

// The options it takes are the windows program's rows of the command line's
// table (core/CommandLineOptions.h).
[[nodiscard]] StartChoice ChooseStart(const std::vector<std::string>& words, DriveTable& drives);

} // namespace rivo
