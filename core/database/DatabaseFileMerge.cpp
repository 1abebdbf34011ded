// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DatabaseFileMerge.h"

#include "DatabaseFile.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace rivo {

namespace {

using Lines = std::vector<std::string_view>;

[[nodiscard]] std::string_view Content(std::string_view line)
{
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.remove_suffix(1);
    return line;
}

// For every line of `from`, the index of the same line in `to` along a
// longest common subsequence of the two (lines compared without their line
// ends), or -1. The common start and end are matched directly; what lies
// between is diffed with Myers' algorithm, which costs (lines x edits). When
// the two differ in more places than that allows, the lines between stay
// unmatched, which only makes a change there a refusal.
[[nodiscard]] std::vector<std::int64_t> MatchLines(const Lines& from, const Lines& to)
{
    std::vector<std::int64_t> match(from.size(), -1);
    std::size_t prefix = 0;
    while (prefix < from.size() && prefix < to.size() && Content(from[prefix]) == Content(to[prefix])) {
        match[prefix] = static_cast<std::int64_t>(prefix);
        ++prefix;
    }
    std::size_t suffix = 0;
    while (suffix < from.size() - prefix && suffix < to.size() - prefix
           && Content(from[from.size() - 1 - suffix]) == Content(to[to.size() - 1 - suffix])) {
        match[from.size() - 1 - suffix] = static_cast<std::int64_t>(to.size() - 1 - suffix);
        ++suffix;
    }
    const std::int64_t n = static_cast<std::int64_t>(from.size() - prefix - suffix);
    const std::int64_t m = static_cast<std::int64_t>(to.size() - prefix - suffix);
    if (n == 0 || m == 0)
        return match;
    const auto a = [&](std::int64_t i) { return Content(from[prefix + static_cast<std::size_t>(i)]); };
    const auto b = [&](std::int64_t j) { return Content(to[prefix + static_cast<std::size_t>(j)]); };

    const std::int64_t maxEdits = std::min<std::int64_t>({n + m, 1000, std::max<std::int64_t>(16, 50'000'000 / (n + m))});
    const std::int64_t offset = maxEdits + 1;
    std::vector<std::int64_t> v(static_cast<std::size_t>(2 * maxEdits + 3), 0);
    // trace[d] holds v[k] for k in -d-1..d+1 as it was before step d.
    std::vector<std::vector<std::int64_t>> trace;
    std::int64_t edits = -1;
    for (std::int64_t d = 0; d <= maxEdits && edits < 0; ++d) {
        trace.emplace_back(v.begin() + (offset - d - 1), v.begin() + (offset + d + 2));
        for (std::int64_t k = -d; k <= d; k += 2) {
            std::int64_t x = (k == -d || (k != d && v[offset + k - 1] < v[offset + k + 1])) ? v[offset + k + 1] : v[offset + k - 1] + 1;
            std::int64_t y = x - k;
            while (x < n && y < m && a(x) == b(y)) {
                ++x;
                ++y;
            }
            v[offset + k] = x;
            if (x >= n && y >= m) {
                edits = d;
                break;
            }
        }
    }
    if (edits < 0)
        return match;

    std::int64_t x = n;
    std::int64_t y = m;
    for (std::int64_t d = edits; d >= 0; --d) {
        if (d == 0) {
            while (x > 0 && y > 0) {
                --x;
                --y;
                match[prefix + static_cast<std::size_t>(x)] = static_cast<std::int64_t>(prefix) + y;
            }
            break;
        }
        const std::vector<std::int64_t>& before = trace[static_cast<std::size_t>(d)];
        const auto at = [&](std::int64_t k) { return before[static_cast<std::size_t>(k + d + 1)]; };
        const std::int64_t k = x - y;
        const bool down = k == -d || (k != d && at(k - 1) < at(k + 1));
        const std::int64_t prevK = down ? k + 1 : k - 1;
        const std::int64_t prevX = at(prevK);
        const std::int64_t prevY = prevX - prevK;
        const std::int64_t snakeX = down ? prevX : prevX + 1;
        while (x > snakeX) {
            --x;
            --y;
            match[prefix + static_cast<std::size_t>(x)] = static_cast<std::int64_t>(prefix) + y;
        }
        x = prevX;
        y = prevY;
    }
    return match;
}

// The line of `to` that stands where line i of `from` stood, for a line that
// was changed in place: between its nearest matched neighbours both files
// hold as many lines. -1 when lines were added or removed there.
[[nodiscard]] std::int64_t LineInPlaceOf(std::size_t i, const std::vector<std::int64_t>& match, std::size_t toSize)
{
    std::int64_t before = static_cast<std::int64_t>(i) - 1;
    while (before >= 0 && match[static_cast<std::size_t>(before)] < 0)
        --before;
    std::size_t after = i + 1;
    while (after < match.size() && match[after] < 0)
        ++after;
    const std::int64_t toBefore = before >= 0 ? match[static_cast<std::size_t>(before)] : -1;
    const std::int64_t toAfter = after < match.size() ? match[after] : static_cast<std::int64_t>(toSize);
    if (static_cast<std::int64_t>(after) - before != toAfter - toBefore)
        return -1;
    return toBefore + (static_cast<std::int64_t>(i) - before);
}

[[nodiscard]] Result ChangedElsewhere(int recordNumber, const std::string& title)
{
    std::string entry = "Record " + std::to_string(recordNumber);
    if (!title.empty())
        entry += " (\"" + title + "\")";
    return Result::failure(entry + " was changed elsewhere since Rivo read " + DatabaseWriteName +
                                ", so nothing was saved. Choose \"Exit w/o Update\" and start Rivo again to see the change.");
}

} // namespace

Result MergeDatabase(const DiscRecords& table, std::string_view current, std::string& bytes, std::optional<int> leaveOut)
{
    const std::string_view asRead = table.fileAsRead();
    if (current == asRead)
        return FormatDatabase(table, bytes, leaveOut);

    const Lines base = DatabaseLines(asRead);
    const Lines now = DatabaseLines(current);
    const std::vector<std::int64_t> match = MatchLines(base, now);

    // What becomes of each line of the file as it is now: kept (0), dropped
    // (-1) or replaced by the record of that number.
    std::vector<int> fate(now.size(), 0);
    const int held = static_cast<int>(base.size());
    for (int n = 1; n <= std::min(held, table.RecCount()); ++n) {
        const bool leftOut = leaveOut && *leaveOut == n;
        if (!leftOut && table.unchangedSourceLine(n))
            continue;
        const std::size_t i = static_cast<std::size_t>(n - 1);
        if (match[i] >= 0) {
            fate[static_cast<std::size_t>(match[i])] = leftOut ? -1 : n;
            continue;
        }
        if (!leftOut) {
            const std::int64_t there = LineInPlaceOf(i, match, now.size());
            if (there >= 0 && ParseRecordLine(now[static_cast<std::size_t>(there)]) == table[n])
                continue;
        }
        return ChangedElsewhere(n, ParseRecordLine(base[i]).Title);
    }

    std::string out;
    out.reserve(current.size() + 256);
    for (std::size_t j = 0; j < now.size(); ++j) {
        if (fate[j] < 0)
            continue;
        if (fate[j] == 0) {
            AppendKeptLine(out, now[j]);
            continue;
        }
        std::string line;
        if (Result result = FormatRecord(table[fate[j]], fate[j], line); !result.ok())
            return result;
        out += line;
    }
    // Records the file did not hold when it was read (the fixed records of a
    // short file): added after what the file holds now, unless it has come
    // to hold them.
    for (int n = held + 1; n <= table.RecCount(); ++n) {
        const std::size_t position = static_cast<std::size_t>(n - 1);
        if (position < now.size()) {
            if (ParseRecordLine(now[position]) == table[n])
                continue;
            return ChangedElsewhere(n, table[n].Title);
        }
        std::string line;
        if (Result result = FormatRecord(table[n], n, line); !result.ok())
            return result;
        out += line;
    }
    bytes = std::move(out);
    return Result::success();
}

} // namespace rivo
