// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DatabaseScan.h"
#include "DiscRecords.h"

#include <cstddef>
#include <optional>

namespace rivo {

class DataFiles;
struct DiscIdentity;

// A disc's entry read from RIVO.DAT through a small buffer, with the fixed
// records: a table read in part (DiscRecords::inPart), so that acting on a
// known disc holds no more of a large file than a few lines.
struct DiscEntryInPart {
    DiscRecords table;
    int record = 0;   // the entry's number in the file
};

// nullopt when the file is missing or unreadable, holds no entry for the
// disc, or cannot be searched for it (DatabaseScan): the whole table, read
// as LoadDiscTable reads it, answers then.
[[nodiscard]] std::optional<DiscEntryInPart> ReadDiscEntry(DataFiles& files, const DiscIdentity& disc,
                                                           std::size_t bufferSize = ScanBufferSize);

} // namespace rivo
