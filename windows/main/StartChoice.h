// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/linux/ArgumentDrive.h"
#include "platform/linux/DriveTable.h"

#include <string>
#include <vector>

namespace rivo {

// The option the menu's entry starts Rivo with: without a disc named, the
// first drive that holds a disc runs (FirstDiscDrive), and with none a
// window offers to open a disc image.
inline constexpr const char* FirstDiscOption = "--first-disc";
// Names a further folder of dat files (the start directory's dats folder is
// always looked in); may be given more than once, before the disc.
inline constexpr const char* DatsOption = "--dats";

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

[[nodiscard]] StartChoice ChooseStart(std::vector<std::string> words, DriveTable& drives);

} // namespace rivo
