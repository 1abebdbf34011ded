// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/services/Launcher.h"
#include "DriveTable.h"

#include <string>
#include <vector>

namespace rivo {

// Splits a command line into words, the rule the database's commands are
// written for: blanks separate words, double quotes group and are removed.
// No shell is involved.
[[nodiscard]] std::vector<std::string> SplitCommandLine(const std::string& commandLine);

// Starts the program detached, in the current directory: its own session,
// standard input from /dev/null. A program path resolves through the drive
// table (drive letters, or "\" and "/" from the current folder), a bare name
// through PATH. When the first word names no program, the longest run of
// leading words joined by single blanks that names an existing file is the
// program, so an unquoted path with blanks starts.
class LinuxLauncher : public Launcher {
public:
    explicit LinuxLauncher(const DriveTable& drives);
    Result launch(const std::string& commandLine, WindowStyle style) override;
    // Each program launched from now on is recorded as launched from this
    // drive (LaunchRecord), whose medium is `medium`.
    void recordLaunchesFrom(char letter, std::string medium);

private:
    const DriveTable& drives_;
    char recordLetter_ = 0;
    std::string recordMedium_;
};

} // namespace rivo
