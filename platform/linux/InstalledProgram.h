// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace rivo {

// Rivo is three programs installed together: rivo in the program folder,
// which answers the commands that show no window itself, and the windows
// and the watcher in the library-executable folder (libexec/rivo), which
// rivo runs in its own place. Each finds the others in folders given
// relative to its own folder, so a moved installation still works; in the
// build tree they lie side by side.
struct InstalledProgram {
    std::string path;     // the program found; "" when none was
    std::string problem;  // why none was found, when path is ""
};

[[nodiscard]] InstalledProgram FindInstalledProgram(const std::string& fileName,
                                                    const std::vector<std::string>& folders);

// Runs the program in this process's place (exec): argv (argv[0] included)
// and the environment are handed over as they are, and it ends with the
// program's own status. Returns only when the program cannot be run, with
// the reason.
[[nodiscard]] std::string RunInstead(const std::string& path, char** argv);

} // namespace rivo
