// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "InstalledProgram.h"

#include "ExecutableFolder.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace rivo {

namespace fs = std::filesystem;

// Finds a program in folders given relative to the running executable's own, and can put it in
// this process's place. The first path that exists wins; whether it can be executed shows only
// when execv is tried.
InstalledProgram FindInstalledProgram(const std::string& fileName, const std::vector<std::string>& folders)
{
    const fs::path home = ExecutableFolder();
    if (home.empty())
        return {"", "the folder of the running program is unknown"};

    std::string tried;
    for (const std::string& folder : folders) {
        // Folds ".." by text alone: "/opt/bin", "../lib" and "x" give "/opt/lib/x".
        const fs::path candidate = (home / folder / fileName).lexically_normal();
        if (access(candidate.c_str(), F_OK) == 0)
            return {candidate.string(), ""};
        tried += (tried.empty() ? "" : ", ") + candidate.string();
    }
    return {"", fileName + " is not installed (looked for " + tried + ")"};
}

std::string RunInstead(const std::string& path, char** argv)
{
    execv(path.c_str(), argv);
    return path + ": " + std::strerror(errno);
}

} // namespace rivo
