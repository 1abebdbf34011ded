// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace rivo {

class DiscRecords;

// The editor's class list: "CD-ROM" for an entry with its own command, then
// every class record 1..9 that has a command. A class record without one is
// left out, so list positions and record numbers can differ; this keeps the
// two apart.
class ClassList {
public:
    explicit ClassList(const DiscRecords& table);

    [[nodiscard]] const std::vector<std::string>& names() const { return names_; }
    // The class number (record number, 0 for "CD-ROM") shown at a position.
    [[nodiscard]] std::optional<int> classAt(int position) const;
    // Where a class number is shown; nullopt for one the list does not hold.
    [[nodiscard]] std::optional<int> positionOf(int classNumber) const;

private:
    std::vector<std::string> names_;
    std::vector<int> classes_;   // by position
};

} // namespace rivo
