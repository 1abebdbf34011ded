// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/WindowsProgramPath.h"
#include "core/services/Launcher.h"

#include <string>

namespace rivo {

struct SharedState;

// What acting on the disc of record CurRec does, worked out before anything
// is done: the CD-audio commands, the directory to make current and the
// command line to start.
struct DiscAction {
    bool playAudio = false;     // "play" before "close"; otherwise "close" only
    // The record whose program starts: the entry itself (class 0), its class
    // record (2 to 9), or the settings record for the audio class.
    int programRecord = 0;
    std::string directory;      // drive-substituted; "" changes nothing
    std::string commandLine;
    WindowStyle style = WindowStyle::Normal;
    // The directory is the alternate command's folder, which the rule makes
    // up ("wine D:" for "wine D:\SETUP.EXE"), not one the user recorded: it
    // may name nothing, and is then passed over without a word.
    bool directoryMadeUp = false;

    bool operator==(const DiscAction&) const = default;
};

// The directory of an alternate command: the text before its last backslash,
// where a backslash in the first position does not count ("" without one).
[[nodiscard]] std::string AltCommandDirectory(const std::string& altCommand);

// CurRec must be a record of DiscTable. A class number past the end of the
// table counts as an empty class record. The program of the entry's own
// command text (the options handed to its class program, or the command it
// starts) is found as Windows finds it (WithProgramFound) on the files
// namesFile knows; without it the text stays as it is.
[[nodiscard]] DiscAction PlanDiscAction(const SharedState& state, const NamesFileOnDrive& namesFile = {});

} // namespace rivo
