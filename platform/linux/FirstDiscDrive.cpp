// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "FirstDiscDrive.h"

#include "MediumPresence.h"

#include <string>
#include <vector>

namespace rivo {

std::optional<ArgumentRun> FirstDiscDrive(DriveTable& drives)
{
    std::vector<std::string> sources;
    for (const auto& [letter, drive] : drives.drives())
        if (!drive.mediumSource.empty())
            sources.push_back(drive.mediumSource);
    for (const std::string& source : sources) {
        if (!HasMedium(source))
            continue;
        // The source is the drive's own: it resolves to that drive's letter.
        ArgumentRun run = ResolveArgument(source, drives);
        if (run.exitStatus == 0)
            return run;
    }
    return std::nullopt;
}

} // namespace rivo
