// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Result.h"

#include <string>

namespace rivo {

class DataFiles;
class Dialogs;
class DiskSpace;
class DiscRecords;

// The root ("E:\") of the first drive, D to Z, that answers a CD-ROM drive's
// disk-space figures (free 0, total 134,215,680); "" when none does. Drives
// A to C are never asked.
[[nodiscard]] std::string FindCdromDrive(DiskSpace& diskSpace);

// The default drive to propose: the run's own drive when the argument names
// one (a disc image or a drive given on the command line is the disc the
// user has), else the first CD-ROM drive (FindCdromDrive).
[[nodiscard]] std::string ProposedDefaultDrive(const std::string& argument, bool driveExists, DiskSpace& diskSpace);

// The root that an answer to the default-drive prompt names: its first
// character as typed (a whole UTF-8 character), then ":\" ("games" gives
// "g:\"); "" for no answer.
[[nodiscard]] std::string DefaultDriveRoot(const std::string& answer);

inline constexpr const char* DefaultDrivePrompt = "Enter letter of default CD-ROM Drive";

// Asks for the default CD-ROM drive with the suggestion as default answer;
// the root the answer names, "" for none.
[[nodiscard]] std::string AskDefaultDriveRoot(const std::string& suggestion, Dialogs& dialogs);

// Asks for the default CD-ROM drive, proposing the suggestion's letter alone
// ("D" for "D:\", as the prompt asks for a letter), stores the answer in
// record 1's VolLabel (an empty answer leaves it as it was) and rewrites
// RIVO.DAT with the whole table either way, so the file exists from then on.
// A failed or refused write is given back for the caller to tell; the answer
// then holds for this run only.
[[nodiscard]] Result AskDefaultDrive(const std::string& suggestion, DiscRecords& table, Dialogs& dialogs, DataFiles& files);

// Records `root` ("E:\") as the default drive without asking, as
// AskDefaultDrive stores an answer: for a run whose disc is an image or a
// folder, whose letter is the one drive the user has.
[[nodiscard]] Result RecordDefaultDrive(const std::string& root, DiscRecords& table, DataFiles& files);

} // namespace rivo
