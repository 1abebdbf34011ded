// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiscRecords.h"

#include "DatabaseFile.h"
#include "DatabaseScan.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace rivo {

// Finds the lines of a database file step by step and parses them into records on demand. An entry
// points at its line in source_, at a record in held_, or at both, and the held record wins when
// both exist. The walk extends entries_ in file order, while ahead_ keeps lines located past it
// until the walk arrives there. Const methods fill these caches too, so a read can change the
// table's internal state.
DiscRecords::DiscRecords(FileBytes sourceBytes) : source_(std::move(sourceBytes))
{
    contentEnd_ = ContentLength(source_);
    allLinesFound_ = contentEnd_ == 0;
}

DiscRecords DiscRecords::inPart(FileBytes lines, std::size_t fixedLength, int entry)
{
    DiscRecords table;
    // The min keeps the unsigned subtraction from wrapping when fixedLength exceeds the bytes
    // given; the entry's length is then 0.
    const std::size_t entryLength = lines.size() - std::min(fixedLength, lines.size());
    table.source_ = std::move(lines);
    table.contentEnd_ = fixedLength;
    table.allLinesFound_ = fixedLength == 0;
    // The walk stops at contentEnd_, after the fixed lines, so the entry is reachable only through
    // ahead_. Entry 57 is thus found under its own number without records 10 to 56.
    if (entry > LastClassRecord && entryLength < NoLine)
        table.ahead_.emplace(entry, Entry{fixedLength, static_cast<std::uint32_t>(entryLength), -1});
    table.readInPart_ = true;
    table.partEntry_ = entry;
    return table;
}

void DiscRecords::findLinesTo(std::size_t n) const
{
    const std::string_view bytes = source_.view().substr(0, contentEnd_);
    const auto nextOf = [bytes](char c, std::size_t from) {
        const void* found = std::memchr(bytes.data() + from, c, bytes.size() - from);
        return found ? static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data()) : bytes.size();
    };
    while (!allLinesFound_ && entries_.size() < n) {
        const std::size_t start = nextLine_;
        const std::size_t end = std::min(nextOf('\r', start), nextOf('\n', start));
        std::size_t next = end;
        if (end < bytes.size()) {
            next = end + 1;
            // CR LF ends one line, as does a lone CR or LF: "a\r\nb" gives lines of 3 and 1 bytes.
            if (bytes[end] == '\r' && next < bytes.size() && bytes[next] == '\n')
                ++next;
        }
        const int record = static_cast<int>(entries_.size() + 1);
        if (const auto noted = ahead_.find(record); noted != ahead_.end() && noted->second.held >= 0) {
            // What was kept of the noted record stays with its line.
            entries_.push_back({start, static_cast<std::uint32_t>(next - start), noted->second.held});
            ahead_.erase(noted);
        } else if (next - start >= NoLine) {
            // A line this long is no database line anyone wrote; it is kept
            // as a record of its fields only.
            held_.push_back(ParseRecordLine(bytes.substr(start, next - start)));
            entries_.push_back({start, NoLine, static_cast<std::int32_t>(held_.size() - 1)});
        } else {
            entries_.push_back({start, static_cast<std::uint32_t>(next - start), -1});
        }
        // From here entries_ answers for this number, so a note that held no record is dropped as
        // well.
        ahead_.erase(record);
        nextLine_ = next;
        allLinesFound_ = next >= bytes.size();
    }
}

int DiscRecords::RecCount() const
{
    if (readInPart_)
        return partEntry_;
    if (allLinesFound_)
        return static_cast<int>(entries_.size());
    // The cached total stays right as the walk goes on, since lines only move from the counted
    // rest into entries_; append resets it.
    if (!lineCount_)
        lineCount_ = entries_.size() + CountLines(source_.view().substr(nextLine_, contentEnd_ - nextLine_));
    return static_cast<int>(*lineCount_);
}

bool DiscRecords::reaches(int n) const
{
    if (n <= 0)
        return false;
    if (static_cast<std::size_t>(n) <= entries_.size() || ahead_.count(n) != 0)
        return true;
    findLinesTo(static_cast<std::size_t>(n));
    return static_cast<std::size_t>(n) <= entries_.size();
}

const DiscRecords::Entry& DiscRecords::entry(int n) const
{
    if (n <= 0)
        throw std::out_of_range("record number");
    if (static_cast<std::size_t>(n) <= entries_.size())
        return entries_[static_cast<std::size_t>(n - 1)];
    if (const auto noted = ahead_.find(n); noted != ahead_.end())
        return noted->second;
    findLinesTo(static_cast<std::size_t>(n));
    return entries_.at(static_cast<std::size_t>(n - 1));
}

DiscRecords::Entry& DiscRecords::entry(int n)
{
    // The cast is allowed because entries_ and ahead_ are mutable, so the entry referred to is
    // never a const object.
    return const_cast<Entry&>(std::as_const(*this).entry(n));
}

DiscRecord& DiscRecords::operator[](int n)
{
    Entry& e = entry(n);
    if (e.held < 0) {
        held_.push_back(ParseRecordLine(lineOf(e)));
        e.held = static_cast<std::int32_t>(held_.size() - 1);
    }
    // Writes through the returned reference cannot be seen here, so merely asking for a writable
    // disc entry counts as a change. Fixed records do not affect entriesAsRead.
    if (n >= FirstDiscEntry)
        entryChanged_ = true;
    return held_[static_cast<std::size_t>(e.held)];
}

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
    // Every line must have its entry first, or the new record would take the number of a line not
    // yet found.
    findLinesTo(SIZE_MAX);
    lineCount_.reset();
    held_.push_back(std::move(record));
    entries_.push_back({0, NoLine, static_cast<std::int32_t>(held_.size() - 1)});
    if (entries_.size() >= static_cast<std::size_t>(FirstDiscEntry))
        entryChanged_ = true;
}

void DiscRecords::noteScannedLine(int n, std::size_t offset, std::size_t length) const
{
    if (n <= 0 || static_cast<std::size_t>(n) <= entries_.size() || allLinesFound_ || length >= NoLine)
        return;
    // An existing note is kept, because its held index may already lead to a record that was
    // handed out for writing.
    ahead_.try_emplace(n, Entry{offset, static_cast<std::uint32_t>(length), -1});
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
    // The fields are compared because a held record may have been requested for writing and never
    // altered; its original line is then still returned.
    if (e.held >= 0 && held_[static_cast<std::size_t>(e.held)] != ParseRecordLine(line))
        return std::nullopt;
    return line;
}

bool DiscRecords::operator==(const DiscRecords& other) const
{
    // Equality means the same count and the same fields; source bytes and stamps play no part.
    if (RecCount() != other.RecCount())
        return false;
    for (int n = 1; n <= RecCount(); ++n)
        if ((*this)[n] != other[n])
            return false;
    return true;
}

} // namespace rivo
