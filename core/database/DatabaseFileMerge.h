// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DiscRecords.h"
#include "base/Result.h"

#include <optional>
#include <string>
#include <string_view>

namespace rivo {

// Saving a table over a RIVO.DAT that another copy of the program may have
// written since the table was read (two drives, two editors).

// The file to write for records 1..RecCount (optionally leaving one out) when
// RIVO.DAT now holds `current`. When `current` is still what the table was
// read from (table.fileAsRead()) this is FormatDatabase. Otherwise this
// table's own changes are carried over to `current`: a changed record
// replaces its line, the record left out loses its line, records the file did
// not hold are added; every other line is kept as `current` has it. A changed
// or left-out record whose line was changed or removed there as well is
// refused, naming the entry, and `bytes` is left as it was; a record changed
// to exactly what the file now holds is no conflict.
[[nodiscard]] Result MergeDatabase(const DiscRecords& table, std::string_view current, std::string& bytes,
                                        std::optional<int> leaveOut = std::nullopt);

} // namespace rivo
