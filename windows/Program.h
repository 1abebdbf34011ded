// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/SharedState.h"
#include "core/services/Services.h"

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace rivo {

class TipPrompt;

// What the three windows share: the program-wide values, the system
// services, the tips, and the way to each other. One instance per run,
// made by the windows' entry (WindowsEntry.cpp), or by a test, before the
// main window.
struct Program {
    Program(SharedState& sharedState, Services& systemServices, TipPrompt& sharedTips)
        : state(sharedState), services(systemServices), tips(sharedTips)
    {
    }

    SharedState& state;
    Services& services;
    TipPrompt& tips;

    QWidget* mainWindow = nullptr;     // RIVO
    QWidget* editorWindow = nullptr;   // RIVOD, once opened

    // Creates the editor window and shows it (not modal).
    std::function<void()> openEditor;
    // Ends the run at once; the caller returns right after calling it.
    std::function<void()> endProgram;
    // 1 once a failure the user was told of has spoiled the run, else 0.
    int exitStatus = 0;
    // Started by the watcher for a medium that went in, not by the user: a
    // drive that has changed again before the run looked is no one's
    // failure to be told of.
    bool unasked = false;

    // "Drive Z: does not exist. ..." when the argument names no drive of the
    // table; told once the start-up has shown that it cannot identify it.
    std::string missingDrive;

    // Whether the run's drive is a disc image or a folder rather than a
    // drive of the machine's: with no default drive recorded, its letter
    // becomes the default without a question.
    bool runDriveIsImageOrFolder = false;

    // Given the start directory as soon as the start-up has located it, for
    // the services that keep their files there; may be empty.
    std::function<void(const std::string& startDir)> startDirLocated;

    // The shipped RIVO.DAT, used when the start directory has none.
    std::string installedDefaultDatabase;

    // Folders of dat files named on the command line (--dats), looked in
    // after the start directory's dats folder.
    std::vector<std::string> datFolders;
};

} // namespace rivo
