// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/database/DiscRecords.h"

#include <optional>
#include <string>

namespace rivo {

class DataFiles;
struct DataDiscKey;
struct DiscIdentity;

// The disc in the drive looked up among the disc entries (records 10 and
// up): an audio disc by its number, a data disc by label and size text, both
// compared exactly; the lower record wins.
struct DiscLookup {
    bool DiscFound = false;
    // The entry found; after a miss the number one past the searched range
    // (RecCount + 1, at least 10), where a new entry would go. 0 when no
    // search was made.
    int CurRec = 0;
    // What the title line shows: the entry's title, "Not Able to ID Disk"
    // for a disc without identity, nothing after a miss.
    std::optional<std::string> Label1;

    bool operator==(const DiscLookup&) const = default;
};

inline constexpr const char* NoIdentityCaption = "Not Able to ID Disk";

// A data disc key without label and without files (or of no drive at all):
// nothing tells that disc from another.
[[nodiscard]] bool IsEmptyDataKey(const DataDiscKey& key);
// A data disc with an empty key: there is nothing to look up or to enter.
[[nodiscard]] bool HasNoIdentity(const DiscIdentity& disc);

[[nodiscard]] DiscLookup LookUpDisc(const DiscRecords& table, const DiscIdentity& disc);

// A known disc found by reading RIVO.DAT through a small buffer, for a
// start-up that goes on to act on it: the lookup LookUpDisc gives on the
// whole table, and a table read in part that holds what acting on the entry
// reads (the fixed records and the entry). nullopt where the whole table
// must be read: no entry found so, a settings record without the default
// drive (the start-up asks for it and saves it), or an entry whose class
// number names another entry (acting on it reads that one).
struct KnownDisc {
    DiscRecords table;
    DiscLookup lookup;
};
[[nodiscard]] std::optional<KnownDisc> LookUpKnownDisc(DataFiles& files, const DiscIdentity& disc);

} // namespace rivo
