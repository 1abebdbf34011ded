// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// The windows live in a shared library of their own, loaded only when a
// window is needed: the commands that show none start without the window
// toolkit. The library is looked for in folders given relative to the
// folder of the running executable, so a moved installation still finds it.
using WindowsEntry = int (*)(int argc, char** argv);

struct LoadedWindows {
    WindowsEntry entry = nullptr;
    std::string error;   // why no entry was found, when entry is null
};

[[nodiscard]] LoadedWindows LoadWindowsLibrary(const std::string& fileName, const std::vector<std::string>& folders,
                                               const char* entryName);
