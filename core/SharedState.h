// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/database/DiscIdentity.h"
#include "core/database/DiscRecords.h"

#include <string>

namespace rivo {

// The program-wide values that live for the whole run and that every window
// reaches: the database, the disc in the drive, the start-up modifiers.
struct SharedState {
    std::string Argument;        // the command-line argument text
    std::string StartDir;        // current directory at start; data files live here
    DiscRecords DiscTable;
    int CurRec = 0;              // entry found for the disc, later the record the editor shows
    bool DiscFound = false;
    DiscIdentity Disc;           // AudioId, DrivePath, DiscLabel, DiscSizeText
    bool ShiftDown = false;
    bool CtrlDown = false;
    bool AltDown = false;
    bool AboutMode = false;

    [[nodiscard]] int RecCount() const { return DiscTable.RecCount(); }
};

} // namespace rivo
