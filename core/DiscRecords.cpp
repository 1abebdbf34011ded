// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiscRecords.h"

#include "DatabaseFile.h"

// An entry made from a line of usual length stays a place in source_ until its record is asked
// for. Taking a record for writing parses that line once into held_, and the entry's held, -1
// until then, becomes its index there; the reading methods look at that copy first. The line's
// place stays in the entry, so that unchangedSourceLine can compare the copy with it.
DiscRecord& DiscRecords::operator[](int n)
{
    Entry& e = entries_.at(static_cast<std::size_t>(n - 1));
    if (e.held < 0) {
        held_.push_back(ParseRecordLine(lineOf(e)));
        e.held = static_cast<std::int32_t>(held_.size() - 1);
    }
    return held_[static_cast<std::size_t>(e.held)];
}

// Returns a copy; a record not held is parsed anew on each call, as a const table cannot store the
// result.
DiscRecord DiscRecords::operator[](int n) const
{
    const Entry& e = entry(n);
    if (e.held >= 0)
        return held_[static_cast<std::size_t>(e.held)];
    return ParseRecordLine(lineOf(e));
}

DiscRecordView DiscRecords::view(int n) const
{
    const Entry& e = entry(n);
    if (e.held >= 0)
        return ViewOf(held_[static_cast<std::size_t>(e.held)]);
    return ParseRecordLineView(lineOf(e));
}

void DiscRecords::append(DiscRecord record)
{
    held_.push_back(std::move(record));
    entries_.push_back({0, NoLine, static_cast<std::int32_t>(held_.size() - 1)});
}

void DiscRecords::appendLine(std::size_t offset, std::size_t length)
{
    // NoLine as a length marks an entry without a source line, so a real length must stay below
    // it.
    if (length >= NoLine) {
        // A line this long is no database line anyone wrote; it is kept as a
        // record of its fields only.
        append(ParseRecordLine(std::string_view(source_).substr(offset, length)));
        return;
    }
    entries_.push_back({offset, static_cast<std::uint32_t>(length), -1});
}

std::optional<std::string_view> DiscRecords::sourceLine(int n) const
{
    const Entry& e = entry(n);
    if (e.length == NoLine)
        return std::nullopt;
    return lineOf(e);
}

std::optional<std::string_view> DiscRecords::unchangedSourceLine(int n) const
{
    const Entry& e = entry(n);
    if (e.length == NoLine)
        return std::nullopt;
    const std::string_view line = lineOf(e);
    // A record taken for writing that still equals its parsed line counts as unchanged.
    if (e.held >= 0 && held_[static_cast<std::size_t>(e.held)] != ParseRecordLine(line))
        return std::nullopt;
    return line;
}

bool DiscRecords::operator==(const DiscRecords& other) const
{
    if (RecCount() != other.RecCount())
        return false;
    for (int n = 1; n <= RecCount(); ++n)
        if ((*this)[n] != other[n])
            return false;
    return true;
}
