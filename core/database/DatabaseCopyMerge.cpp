// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DatabaseCopyMerge.h"

#include "DatabaseFile.h"

#include <map>
#include <optional>
#include <set>
#include <tuple>

namespace rivo {

namespace {

// The key a disc is looked up by; none for an entry no disc finds (no
// number, no label, no files).
using EntryKey = std::tuple<std::int32_t, std::string_view, std::string_view>;

std::optional<EntryKey> KeyOf(const DiscRecordView& record)
{
    if (record.DiscId != 0)
        return EntryKey {record.DiscId, {}, {}};
    if (record.VolLabel.empty() && (record.SizeText.empty() || record.SizeText == " 0"))
        return std::nullopt;
    return EntryKey {0, record.VolLabel, record.SizeText};
}

std::string_view WithoutLineEnd(std::string_view line)
{
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.remove_suffix(1);
    return line;
}

} // namespace

std::string NotADatabase(std::string_view bytes)
{
    if (bytes.find('\0') != std::string_view::npos)
        return "it holds binary data, not the lines of a database";
    int number = 0;
    for (std::string_view line : DatabaseLines(bytes)) {
        ++number;
        line = WithoutLineEnd(line);
        std::size_t at = line.find_first_not_of(" \t");
        if (at == std::string_view::npos)
            continue;
        if (line[at] == '-' || line[at] == '+')
            ++at;
        const std::size_t digits = at;
        while (at < line.size() && line[at] >= '0' && line[at] <= '9')
            ++at;
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
            ++at;
        if (at == digits || at >= line.size() || line[at] != ',')
            return "line " + std::to_string(number) + " is no record of a database";
    }
    return {};
}

CopyMerge MergeCopy(std::string_view here, std::string_view other, bool takeTheirs)
{
    CopyMerge merge;
    if (const std::string problem = NotADatabase(other); !problem.empty()) {
        static_cast<Result&>(merge) = Result::failure("It is no database of Rivo's (" + problem + "); nothing was merged.");
        return merge;
    }
    const std::vector<std::string_view> ours = DatabaseLines(here);
    const std::vector<std::string_view> theirs = DatabaseLines(other);
    // Read where the records stand: both files' bytes outlive the merge.
    std::vector<DiscRecordView> ourRecords;
    ourRecords.reserve(ours.size());
    for (std::string_view line : ours)
        ourRecords.push_back(ParseRecordLineView(line));

    for (std::size_t i = 0; i < theirs.size() && i < static_cast<std::size_t>(LastClassRecord); ++i)
        if (i >= ourRecords.size() || ParseRecordLineView(theirs[i]) != ourRecords[i])
            ++merge.fixedDiffering;

    // The first entry of each key here: the one a lookup finds.
    std::map<EntryKey, std::size_t> firstHere;
    std::set<std::string_view> keylessHere;
    for (std::size_t i = LastClassRecord; i < ourRecords.size(); ++i) {
        if (const std::optional<EntryKey> key = KeyOf(ourRecords[i]))
            firstHere.emplace(*key, i);
        else
            keylessHere.insert(WithoutLineEnd(ours[i]));
    }
    std::vector<std::optional<std::string_view>> replaced(ours.size());
    std::vector<std::string_view> added;
    std::set<EntryKey> seenThere;
    for (std::size_t j = LastClassRecord; j < theirs.size(); ++j) {
        const DiscRecordView entry = ParseRecordLineView(theirs[j]);
        const std::optional<EntryKey> key = KeyOf(entry);
        if (!key) {
            // No disc finds it, so only its bytes tell it from another.
            if (keylessHere.insert(WithoutLineEnd(theirs[j])).second) {
                added.push_back(theirs[j]);
                ++merge.added;
            } else {
                ++merge.same;
            }
            continue;
        }
        // A later entry of a key the other copy already had is found by no
        // lookup there either.
        if (!seenThere.insert(*key).second)
            continue;
        const auto found = firstHere.find(*key);
        if (found == firstHere.end()) {
            added.push_back(theirs[j]);
            ++merge.added;
        } else if (ourRecords[found->second] == entry) {
            ++merge.same;
        } else {
            merge.conflicts.push_back({static_cast<int>(found->second) + 1, RecordOf(ourRecords[found->second]), RecordOf(entry)});
            if (takeTheirs)
                replaced[found->second] = theirs[j];
        }
    }

    const bool changes = !added.empty() || (takeTheirs && !merge.conflicts.empty());
    if (!changes) {
        merge.bytes = std::string(here);
        return merge;
    }
    std::string out;
    out.reserve(here.size() + other.size());
    for (std::size_t i = 0; i < ours.size(); ++i)
        AppendKeptLine(out, replaced[i] ? *replaced[i] : ours[i]);
    // Entries go after the fixed records, which a short file first gets.
    for (std::size_t n = ours.size() + 1; n <= static_cast<std::size_t>(LastClassRecord); ++n) {
        std::string line;
        (void)FormatRecord(DiscRecord {}, static_cast<int>(n), line);
        out += line;
    }
    for (std::string_view line : added)
        AppendKeptLine(out, line);
    merge.bytes = std::move(out);
    return merge;
}

} // namespace rivo
