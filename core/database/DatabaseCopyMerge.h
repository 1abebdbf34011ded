// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DiscRecord.h"
#include "base/Result.h"

#include <string>
#include <string_view>
#include <vector>

namespace rivo {

// Another copy of the database (another machine's, a sync tool's conflict
// copy) merged into this one. Entries are matched by the key a disc is
// looked up by, never by their place: an audio disc's number, else a data
// disc's volume label and size. An entry only the other copy holds is added
// after this file's; one this file holds the same is left alone; one whose
// key this file holds with other fields is a conflict, kept as it is here
// unless `takeTheirs` (then the other copy's line replaces the first entry
// of that key here, the one a lookup finds). The fixed records (1 to 9) are
// always this file's. An entry that only this file holds is kept. Merging
// the same copy again changes nothing.

struct CopyConflict {
    int record = 0;   // its number here
    DiscRecord ours;
    DiscRecord theirs;
};

struct CopyMerge : Result {
    std::string bytes;   // this file after the merge (as it was when nothing changed)
    int added = 0;
    int same = 0;
    std::vector<CopyConflict> conflicts;
    int fixedDiffering = 0;   // fixed records the other copy has otherwise, kept as here
};

// Fails, changing nothing, when `other` is not a database file.
[[nodiscard]] CopyMerge MergeCopy(std::string_view here, std::string_view other, bool takeTheirs);

// Why these bytes are no database file: a zero byte, or a line that does not
// open with a number and a comma as every record does (blank lines aside).
// Empty when they may be one.
[[nodiscard]] std::string NotADatabase(std::string_view bytes);

} // namespace rivo
