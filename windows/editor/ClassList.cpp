// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClassList.h"

#include "core/database/DiscRecords.h"

#include <algorithm>

namespace rivo {

// Fills two parallel vectors in one pass, a snapshot that later table edits do not reach, then
// maps position to record by index and back by linear search.
ClassList::ClassList(const DiscRecords& table)
{
    names_.emplace_back("CD-ROM");
    classes_.push_back(0);
    for (int record = SettingsRecord; record <= std::min(LastClassRecord, table.RecCount()); ++record) {
        // With commands in records 1 and 3 only, classes_ becomes 0, 1, 3, so position 2 means
        // record 3.
        if (table[record].Command.empty())
            continue;
        names_.push_back(table[record].Title);
        classes_.push_back(record);
    }
}

std::optional<int> ClassList::classAt(int position) const
{
    // Negatives must stop here: the cast below would turn -1 into a huge index.
    if (position < 0 || position >= static_cast<int>(classes_.size()))
        return std::nullopt;
    return classes_[static_cast<std::size_t>(position)];
}

std::optional<int> ClassList::positionOf(int classNumber) const
{
    const auto it = std::find(classes_.begin(), classes_.end(), classNumber);
    if (it == classes_.end())
        return std::nullopt;
    return static_cast<int>(it - classes_.begin());
}

} // namespace rivo
