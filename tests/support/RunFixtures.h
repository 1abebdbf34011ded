// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Process.h"
#include "TempDir.h"

#include <map>
#include <memory>
#include <string>

// Pieces the tests of the real program share: its data files and a drive.

// Whether the program is on PATH.
bool HaveProgram(const char* name);

// openbox managing the X display that `x` names, once it manages the screen;
// nullptr when it did not within the bound of WaitFor.
std::unique_ptr<Process> StartOpenbox(const TempDir& dir, const std::map<std::string, std::string>& x);

// RIVO.DAT's records 1 to 9 as a fresh database holds them: the audio class
// with D:\ as the default drive, then eight empty records.
std::string FixedRecords();

// A RIVO.TIP with every tip turned off, so that no run waits for an answer.
std::string TipsTurnedOff();

// The environment of a run on the offscreen platform with the Wine prefix
// dir/wine, the user's home at dir and the runtime folder dir/run; the
// recorder writes to dir/recorded.txt.
std::map<std::string, std::string> OffscreenRunEnvironment(const TempDir& dir);

// One RIVO.DAT record: its number, class, title, command, working folder,
// then the key as the file writes it (the quoted label and size text).
std::string DatabaseRecord(const std::string& id, int cls, const std::string& title, const std::string& command,
                           const std::string& dir, const std::string& key);

// The command that starts the recorder tool, with these arguments.
std::string RecorderCommand(const std::string& arguments);

// A data disc in drive E of the Wine prefix dir/wine: the folder dir/disc
// holding a GAME.DAT of 7 bytes, linked as e:.
void LinkGameDiscAsDriveE(const TempDir& dir);

// The record of that disc, titled "Game", whose program is `command`.
std::string GameDiscRecord(const std::string& command);
