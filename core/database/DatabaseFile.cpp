// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DatabaseFile.h"

#include "DatabaseScan.h"
#include "base/LeadingNumber.h"

#include "base/Sentence.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace rivo {

namespace {

// Turns the bytes of a database or backup file into records and back, keeping the bytes of lines
// that were not changed. Reading splits the bytes into lines and has FieldReader take the fields
// of a line in order; writing goes through FormatTable, which copies an unchanged line from the
// source and formats the others. Appending first finds the place after the last real line. The
// end-of-file mark is judged in one helper, which the line walk, the limited count and the append
// share, so that they agree on where the records end.
constexpr char DosEndOfFile = '\x1a';

[[nodiscard]] bool IsBlank(char c) { return c == ' ' || c == '\t'; }
[[nodiscard]] bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Walks the fields of one line (line end excluded). Every call consumes one
// field, so a line with fewer fields simply yields empty ones.
class FieldReader {
public:
    explicit FieldReader(std::string_view line) : line_(line) {}

    [[nodiscard]] std::string_view next()
    {
        // Skipping blanks first lets a quoted text be recognised after a comma and spaces.
        while (pos_ < line_.size() && IsBlank(line_[pos_]))
            ++pos_;
        if (pos_ >= line_.size())
            return {};
        std::string_view value;
        if (line_[pos_] == '"') {
            // Commas inside the quotes belong to the text, so the closing quote is sought before
            // any comma. Whatever stands between that quote and the next comma is dropped: "ab"x,5
            // gives ab, then 5.
            const std::size_t close = line_.find('"', pos_ + 1);
            const std::size_t end = close == std::string_view::npos ? line_.size() : close;
            value = line_.substr(pos_ + 1, end - pos_ - 1);
            pos_ = end;
            skipPastComma();
        } else {
            const std::size_t comma = line_.find(',', pos_);
            const std::size_t end = comma == std::string_view::npos ? line_.size() : comma;
            std::size_t last = end;
            while (last > pos_ && IsBlank(line_[last - 1]))
                --last;
            value = line_.substr(pos_, last - pos_);
            pos_ = end;
            skipPastComma();
        }
        return value;
    }

private:
    void skipPastComma()
    {
        // After the last field the position stays at the line's end, which is what makes further
        // calls return empty fields.
        const std::size_t comma = line_.find(',', pos_);
        pos_ = comma == std::string_view::npos ? line_.size() : comma + 1;
    }

    std::string_view line_;
    std::size_t pos_ = 0;
};

void PadToFixedRecords(DiscRecords& table)
{
    // A file of three records gets six empty ones here, so records 1 to 9 can be relied on
    // afterwards.
    if (table.reaches(LastClassRecord))
        return;
    while (table.RecCount() < LastClassRecord)
        table.append(DiscRecord{});
}

[[nodiscard]] bool EndsWithLineEnd(std::string_view bytes)
{
    return !bytes.empty() && IsLineEnd(bytes.back());
}

[[nodiscard]] std::string_view WithoutEndOfFileMarker(std::string_view bytes)
{
    std::size_t end = bytes.size();
    while (end > 0 && bytes[end - 1] == DosEndOfFile)
        --end;
    // The mark is dropped only where it stands alone after a line end or in an otherwise empty
    // file. In "1,2" followed directly by the mark, it is part of the last line and its byte is
    // kept.
    if (end < bytes.size() && (end == 0 || IsLineEnd(bytes[end - 1])))
        return bytes.substr(0, end);
    return bytes;
}

// Calls visit(line, lineWithItsEnd, offset) for every line; CR LF, LF and
// CR each end a line. The next CR and the next LF are each found with memchr,
// so a large file is split at the speed of memory.
template <typename Visit>
void ForEachLine(std::string_view bytes, Visit visit)
{
    bytes = WithoutEndOfFileMarker(bytes);
    const auto nextOf = [bytes](char c, std::size_t from) {
        // A character that is not found gives the size of the bytes, so the smaller of the two
        // positions is the line's end even when the file uses one kind only.
        const void* found = from < bytes.size() ? std::memchr(bytes.data() + from, c, bytes.size() - from) : nullptr;
        return found ? static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data()) : bytes.size();
    };
    std::size_t nextCr = nextOf('\r', 0);
    std::size_t nextLf = nextOf('\n', 0);
    std::size_t start = 0;
    while (start < bytes.size()) {
        // A position is searched again only once the walk has passed it. One equal to the size is
        // never passed, so a file without any CR is scanned for it just once instead of once a
        // line.
        if (nextCr < start)
            nextCr = nextOf('\r', start);
        if (nextLf < start)
            nextLf = nextOf('\n', start);
        const std::size_t end = std::min(nextCr, nextLf);
        std::size_t next = end;
        if (end < bytes.size()) {
            next = end + 1;
            // CR LF must count as one line end; otherwise the LF would show up as an empty record
            // after each line.
            if (bytes[end] == '\r' && next < bytes.size() && bytes[next] == '\n')
                ++next;
        }
        visit(bytes.substr(start, end - start), bytes.substr(start, next - start), start);
        start = next;
    }
}

[[nodiscard]] Result FormatRecordFor(const DiscRecord& record, int recordNumber, const char* fileName, std::string& line)
{
    // The texts are checked before anything is built, and `line` is assigned last, so a refusal
    // leaves the caller's string alone.
    for (const TextField& field : TextFields) {
        if (const char* problem = UnstorablePart(record.*field.member))
            return Result::failure(Sentence("Record " + std::to_string(recordNumber) + ", field \"" + field.name + "\": " + problem
                                            + " cannot be stored in " + fileName));
    }
    // The fields must be written in the order ParseRecordLineView reads them: the two numbers,
    // then the texts.
    std::string out = std::to_string(record.DiscId) + ',' + std::to_string(record.DiscClass);
    for (const TextField& field : TextFields) {
        out += ",\"";
        out += record.*field.member;
        out += '"';
    }
    out += "\r\n";
    line = std::move(out);
    return Result::success();
}

Result FormatTable(const DiscRecords& table, const char* fileName, std::string& bytes, std::optional<int> leaveOut)
{
    std::string out;
    out.reserve(table.source().size() + 256);
    for (int n = 1; n <= table.RecCount(); ++n) {
        // Record numbers start at 1. Those after the one left out move up by one in the file.
        if (leaveOut && *leaveOut == n)
            continue;
        // A line taken from the source skips the check for unstorable texts, so an old line that
        // is odd but untouched cannot block a save.
        if (const std::optional<std::string_view> source = table.unchangedSourceLine(n)) {
            AppendKeptLine(out, *source);
            continue;
        }
        std::string line;
        if (Result result = FormatRecordFor(table[n], n, fileName, line); !result.ok())
            return result;
        out += line;
    }
    bytes = std::move(out);
    return Result::success();
}

} // namespace

const char* UnstorablePart(std::string_view text)
{
    if (text.find('"') != std::string_view::npos)
        return "a double quote (\")";
    if (text.find_first_of("\r\n") != std::string_view::npos)
        return "a line break";
    return nullptr;
}

void AppendKeptLine(std::string& out, std::string_view line)
{
    // With `out` ending in CR and a line that is only LF, the added LF gives CR LF LF: still two
    // line ends, so no record number shifts.
    if (!out.empty() && out.back() == '\r' && !line.empty() && line.front() == '\n')
        out += '\n';
    out += line;
    if (!EndsWithLineEnd(line))
        out += "\r\n";
}

std::vector<std::string_view> DatabaseLines(std::string_view bytes)
{
    std::vector<std::string_view> lines;
    ForEachLine(bytes, [&lines](std::string_view, std::string_view withEnd, std::size_t) { lines.push_back(withEnd); });
    return lines;
}

DiscRecordView ParseRecordLineView(std::string_view line)
{
    // Line ends go first, or an unclosed quote would take them into its text.
    while (!line.empty() && IsLineEnd(line.back()))
        line.remove_suffix(1);
    FieldReader fields(line);
    DiscRecordView record;
    // The calls to next() must stay in field order, since each one uses up a field.
    record.DiscId = LeadingNumber<std::int32_t>(fields.next());
    record.DiscClass = LeadingNumber<std::int16_t>(fields.next());
    for (const auto& field : TextFieldsOf<std::string_view>)
        record.*field.member = fields.next();
    return record;
}

DiscRecord ParseRecordLine(std::string_view line)
{
    return RecordOf(ParseRecordLineView(line));
}

DiscRecords ParseRecords(FileBytes bytes)
{
    return DiscRecords(std::move(bytes));
}

int CountRecords(std::string_view bytes)
{
    // The count is capped before the cast, as a larger value would not fit an int.
    return static_cast<int>(std::min<std::size_t>(CountLines(bytes), INT32_MAX));
}

int CountRecordsUpTo(std::string_view bytes, int limit)
{
    bytes = WithoutEndOfFileMarker(bytes);
    int count = 0;
    for (std::size_t start = 0; start < bytes.size() && count < limit;) {
        // A line is counted where it starts, so a last line without a line end counts too, and a
        // limit of 0 or less gives 0.
        ++count;
        const std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            break;
        start = end + 1;
        if (bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n')
            ++start;
    }
    return count;
}

DiscRecords ParseDatabase(FileBytes bytes)
{
    DiscRecords table = ParseRecords(std::move(bytes));
    PadToFixedRecords(table);
    return table;
}

DiscRecords DefaultDatabase(std::string_view installedDefaultBytes)
{
    return ParseDatabase(FileBytes(installedDefaultBytes));
}

Result FormatRecord(const DiscRecord& record, int recordNumber, std::string& line)
{
    return FormatRecordFor(record, recordNumber, DatabaseWriteName, line);
}

Result FormatDatabase(const DiscRecords& table, std::string& bytes, std::optional<int> leaveOut)
{
    return FormatTable(table, DatabaseWriteName, bytes, leaveOut);
}

Result FormatBackup(const DiscRecords& table, std::string& bytes)
{
    return FormatTable(table, BackupName, bytes, std::nullopt);
}

Result AppendRecordBytes(std::string_view existingBytes, const DiscRecord& record, int recordNumber, std::string& bytes)
{
    std::string line;
    if (Result result = FormatRecord(record, recordNumber, line); !result.ok())
        return result;
    // The copy is made before `bytes` is assigned, so `existingBytes` may be a view of `bytes`
    // itself.
    std::string out(existingBytes);
    AppendLines(out, line);
    bytes = std::move(out);
    return Result::success();
}

AppendPlace PlaceToAppend(std::string_view bytes)
{
    const std::string_view kept = WithoutEndOfFileMarker(bytes);
    // "1,2" gives 3 and CR LF; "1,2" with CR LF and a mark gives 5 and nothing. Empty bytes need
    // no line end, so the new line becomes the first.
    return {kept.size(), !kept.empty() && !EndsWithLineEnd(kept) ? std::string_view("\r\n") : std::string_view()};
}

void AppendLines(std::string& bytes, std::string_view lines)
{
    const AppendPlace place = PlaceToAppend(bytes);
    // Cutting comes before adding, or the mark would end up in the middle of the file. `lines`
    // must not point into `bytes`, which changes here and may move.
    bytes.resize(place.kept);
    bytes += place.lineEnd;
    bytes += lines;
}

void AppendLines(FileBytes& bytes, std::string_view lines)
{
    const AppendPlace place = PlaceToAppend(bytes);
    bytes.truncate(place.kept);
    bytes.append(place.lineEnd);
    bytes.append(lines);
}

} // namespace rivo
