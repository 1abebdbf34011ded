// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DatabaseScan.h"

#include "DatabaseFile.h"
#include "DiscIdentity.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string.h>   // memmem

namespace rivo {

namespace {

constexpr char DosEndOfFile = '\x1a';

[[nodiscard]] bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// A line ends at i where bytes[i] is LF, or CR with no LF after it. The
// count looks instead for the places j where bytes[j] is CR or bytes[j + 1]
// is LF: each line end has exactly one (a CR, alone or before its LF, at its
// own place; an LF after anything else at the place before it), so one
// comparison of each of two loads of 16 bytes suffices (GCC's vector types,
// which every processor's compiler lowers to what it has). Over [from, to)
// the two counts differ only by an LF at `from`, whose place lies before the
// range, and one at `to`, whose place lies in it.
constexpr std::size_t Width = 16;
using Block = unsigned char __attribute__((vector_size(Width)));

[[nodiscard]] bool IsPlaceOfLineEnd(std::string_view bytes, std::size_t j)
{
    return bytes[j] == '\r' || (j + 1 < bytes.size() && bytes[j + 1] == '\n');
}

std::size_t CountLineEndsIn(std::string_view bytes, std::size_t from, std::size_t to)
{
    const char* data = bytes.data();
    std::size_t places = 0;
    std::size_t i = from;
    // Each block needs the byte after it.
    const std::size_t stop = std::min(to, bytes.size() - 1);
    const Block lf = Block{} + '\n';
    const Block cr = Block{} + '\r';
    while (i + Width <= stop) {
        // Byte lanes count up to 255 before they are summed.
        const std::size_t blocks = std::min<std::size_t>((stop - i) / Width, 255);
        Block lanes{};
        for (std::size_t block = 0; block < blocks; ++block, i += Width) {
            Block here;
            Block next;
            std::memcpy(&here, data + i, Width);
            std::memcpy(&next, data + i + 1, Width);
            lanes -= reinterpret_cast<Block>(here == cr) | reinterpret_cast<Block>(next == lf);
        }
        for (std::size_t lane = 0; lane < Width; ++lane)
            places += lanes[lane];
    }
    for (; i < to; ++i)
        places += IsPlaceOfLineEnd(bytes, i) ? 1 : 0;
    if (bytes[from] == '\n')
        ++places;
    if (to < bytes.size() && bytes[to] == '\n')
        --places;
    return places;
}

// The length of the bytes' whole lines: up to the last line end that no
// byte after them can change (a CR at their end may be the first half of a
// CR LF).
std::size_t WholeLinesLength(std::string_view bytes)
{
    std::size_t end = bytes.size();
    if (end > 0 && bytes.back() == '\r')
        --end;
    while (end > 0 && !IsLineEnd(bytes[end - 1]))
        --end;
    return end;
}

// The length of the first `count` lines (all of them if they are fewer).
std::size_t LengthOfLines(std::string_view lines, std::size_t count)
{
    std::size_t at = 0;
    for (; count > 0 && at < lines.size(); --count) {
        while (at < lines.size() && !IsLineEnd(lines[at]))
            ++at;
        if (at < lines.size())
            at += lines[at] == '\r' && at + 1 < lines.size() && lines[at + 1] == '\n' ? 2 : 1;
    }
    return at;
}

// What a field holding exactly `value` must show in its line. A value with
// blanks at either end, a comma, or a leading quote can only have been
// quoted: the line then holds a quote and the value, followed by the closing
// quote or the line's end. Any other value stands in its line as it is,
// quoted or not.
struct Needle {
    std::string text;
    std::string_view followedBy;
};

[[nodiscard]] Needle NeedleFor(const std::string& value)
{
    const bool blankAtAnEnd = value.front() == ' ' || value.front() == '\t' || value.back() == ' ' || value.back() == '\t';
    if (blankAtAnEnd || value.front() == '"' || value.find(',') != std::string::npos)
        return {'"' + value, "\"\r\n"};
    return {value, {}};
}

// The search of a file's bytes, handed to it a window at a time: each
// window starts where a line starts and every line before it has been
// counted. Only whole lines are looked at; the rest of a window comes again
// at the start of the next.
class EntrySearch {
public:
    explicit EntrySearch(const DiscIdentity& disc) : disc_(disc)
    {
        if (disc.AudioId != 0) {
            // A number past the field's range is clamped to its end: such a
            // field holds other digits than the number's.
            const std::int32_t id = disc.AudioId;
            if (id == std::numeric_limits<std::int32_t>::max() || id == std::numeric_limits<std::int32_t>::min())
                return;
            needle_ = {std::to_string(id < 0 ? -static_cast<std::int64_t>(id) : static_cast<std::int64_t>(id)), {}};
            searchable_ = true;
            return;
        }
        // A text with a line break is in no line.
        if (disc.DiscLabel.find_first_of("\r\n") != std::string::npos || disc.DiscSizeText.find_first_of("\r\n") != std::string::npos) {
            searchable_ = true;
            inNoLine_ = true;
            return;
        }
        // The longer text is the rarer; an empty one is no help.
        const std::string& searched = disc.DiscSizeText.size() >= disc.DiscLabel.size() ? disc.DiscSizeText : disc.DiscLabel;
        if (searched.empty())
            return;
        needle_ = NeedleFor(searched);
        searchable_ = true;
    }

    [[nodiscard]] bool searchable() const { return searchable_; }
    // The key is in no line: there is nothing to look for.
    [[nodiscard]] bool inNoLine() const { return inNoLine_; }
    [[nodiscard]] const std::optional<ScannedEntry>& found() const { return found_; }
    [[nodiscard]] std::size_t lineEnds() const { return lineEnds_; }

    // Looks at the window's whole lines (all of it when it runs to the
    // file's end) and says how many bytes that was; the entry found there,
    // if any, is found() with its offset in the window.
    std::size_t look(std::string_view window, bool last)
    {
        const std::string_view lines = window.substr(0, last ? ContentLength(window) : WholeLinesLength(window));
        if (!found_ && !inNoLine_ && searchable_)
            search(lines);
        return last ? window.size() : lines.size();
    }

private:
    // The number opens the line: before its digits only blanks, a quote, a
    // sign and leading zeros, and no digit after them.
    [[nodiscard]] static bool OpensLine(std::string_view lines, std::size_t hit, std::size_t length)
    {
        const std::size_t after = hit + length;
        if (after < lines.size() && lines[after] >= '0' && lines[after] <= '9')
            return false;
        if (hit == 0)
            return true;
        const char before = lines[hit - 1];
        return before == ' ' || before == '\t' || before == '"' || before == '+' || before == '-' || before == '0' || IsLineEnd(before);
    }

    [[nodiscard]] bool matches(const DiscRecordView& record) const
    {
        if (disc_.AudioId != 0)
            return record.DiscId == disc_.AudioId;
        return record.VolLabel == disc_.DiscLabel && record.SizeText == disc_.DiscSizeText;
    }

    // Lines holding the needle (and, for an audio number, holding it where
    // it could open the line) are read as records.
    void search(std::string_view lines)
    {
        const bool audio = disc_.AudioId != 0;
        std::size_t from = 0;
        std::size_t counted = 0;   // the line ends in [0, counted) are in lineEnds_
        while (from < lines.size()) {
            const std::size_t hit = FindBytes(lines, from, lines.size(), needle_.text, needle_.followedBy);
            if (hit == std::string_view::npos)
                break;
            if (audio && !OpensLine(lines, hit, needle_.text.size())) {
                from = hit + 1;
                continue;
            }
            // Each line is walked back over at most once: the search goes on
            // after the line.
            std::size_t start = hit;
            while (start > 0 && !IsLineEnd(lines[start - 1]))
                --start;
            std::size_t end = hit;
            while (end < lines.size() && !IsLineEnd(lines[end]))
                ++end;
            std::size_t next = end;
            if (next < lines.size())
                next += lines[next] == '\r' && next + 1 < lines.size() && lines[next + 1] == '\n' ? 2 : 1;

            lineEnds_ += CountLineEnds(lines, counted, start);
            counted = start;
            const std::size_t record = lineEnds_ + 1;
            if (record >= static_cast<std::size_t>(FirstDiscEntry) && matches(ParseRecordLineView(lines.substr(start, end - start)))) {
                if (record <= static_cast<std::size_t>(std::numeric_limits<int>::max()))
                    found_ = ScannedEntry{static_cast<int>(record), start, next - start};
                else
                    searchable_ = false;
                return;
            }
            from = next;
        }
        lineEnds_ += CountLineEnds(lines, counted, lines.size());
    }

    const DiscIdentity& disc_;
    Needle needle_;
    bool searchable_ = false;
    bool inNoLine_ = false;
    std::size_t lineEnds_ = 0;   // before the window looked at next
    std::optional<ScannedEntry> found_;
};

} // namespace

std::size_t CountLineEnds(std::string_view bytes, std::size_t from, std::size_t to)
{
    to = std::min(to, bytes.size());
    if (from >= to)
        return 0;
    return CountLineEndsIn(bytes, from, to);
}

std::size_t ContentLength(std::string_view bytes)
{
    std::size_t end = bytes.size();
    while (end > 0 && bytes[end - 1] == DosEndOfFile)
        --end;
    if (end < bytes.size() && (end == 0 || IsLineEnd(bytes[end - 1])))
        return end;
    return bytes.size();
}

std::size_t CountLines(std::string_view bytes)
{
    bytes = bytes.substr(0, ContentLength(bytes));
    const std::size_t ends = CountLineEnds(bytes, 0, bytes.size());
    return ends + (!bytes.empty() && !IsLineEnd(bytes.back()) ? 1 : 0);
}

std::size_t FindBytes(std::string_view bytes, std::size_t from, std::size_t to, std::string_view needle, std::string_view followedBy)
{
    to = std::min(to, bytes.size());
    const std::size_t length = needle.size();
    while (length != 0 && from <= to && to - from >= length) {
        const void* found = memmem(bytes.data() + from, to - from, needle.data(), length);
        if (found == nullptr)
            break;
        const auto at = static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data());
        if (followedBy.empty() || at + length == to || followedBy.find(bytes[at + length]) != std::string_view::npos)
            return at;
        from = at + 1;
    }
    return std::string_view::npos;
}

EntryScan ScanForDiscEntry(std::string_view bytes, const DiscIdentity& disc)
{
    EntrySearch search(disc);
    if (!search.searchable())
        return {false, std::nullopt};
    search.look(bytes, true);
    return {search.searchable(), search.found()};
}

std::optional<EntryLines> FindEntryInPieces(const ReadPiece& read, const DiscIdentity& disc, std::size_t bufferSize)
{
    EntrySearch search(disc);
    if (!search.searchable() || search.inNoLine())
        return std::nullopt;
    std::size_t size = std::max<std::size_t>(bufferSize, 1);
    auto buffer = std::make_unique_for_overwrite<char[]>(size);
    std::size_t held = 0;   // the bytes at the buffer's start, from the start of a line
    std::string fixedLines;
    for (;;) {
        if (held == size) {
            // A line longer than the buffer.
            if (size >= MaxScannedLine)
                return std::nullopt;
            const std::size_t larger = std::min(size * 2, MaxScannedLine);
            auto grown = std::make_unique_for_overwrite<char[]>(larger);
            std::memcpy(grown.get(), buffer.get(), held);
            buffer = std::move(grown);
            size = larger;
        }
        const std::optional<std::size_t> got = read(buffer.get() + held, size - held);
        if (!got || *got > size - held)
            return std::nullopt;
        held += *got;
        const bool last = *got == 0;
        const std::string_view window(buffer.get(), held);
        const std::size_t linesBefore = search.lineEnds();
        const std::size_t looked = search.look(window, last);
        if (linesBefore < static_cast<std::size_t>(LastClassRecord))
            fixedLines.append(window.substr(0, LengthOfLines(window.substr(0, looked), LastClassRecord - linesBefore)));
        if (const std::optional<ScannedEntry>& entry = search.found())
            return EntryLines{entry->record, std::move(fixedLines), std::string(window.substr(entry->offset, entry->length))};
        if (last || !search.searchable())
            return std::nullopt;
        std::memmove(buffer.get(), buffer.get() + looked, held - looked);
        held -= looked;
    }
}

} // namespace rivo
