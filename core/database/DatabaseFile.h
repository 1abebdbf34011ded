// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DiscRecords.h"
#include "base/Result.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rivo {

// The text format of RIVO.DAT and RIVO.SAV: one record a line, its fields
// in DiscRecord's order, comma-separated, numbers bare, texts in double
// quotes, CR LF.
// Everything here works on bytes; reading and writing the files themselves is
// the caller's (DataFiles).

inline constexpr const char* DatabaseReadName = "rivo.dat";
inline constexpr const char* DatabaseWriteName = "RIVO.DAT";
inline constexpr const char* BackupName = "RIVO.SAV";

// Every line of a database file as one record, nothing added: CR LF, LF or
// CR end a line; a last line without a line end counts. Fields missing from a
// line are empty (texts) or 0; fields beyond the record's are ignored, but the
// line keeps its bytes. A number is read from its leading sign and digits, 0
// when there are none, clamped when it does not fit. An unclosed quote runs
// to the line end. A DOS end-of-file mark (Ctrl-Z) after the last line is no
// record. Never fails.
// The table keeps the bytes: hand them over with std::move, or they are
// copied.
[[nodiscard]] DiscRecords ParseRecords(FileBytes bytes);

// One line (its line end may be included) as ParseRecords reads it.
[[nodiscard]] DiscRecord ParseRecordLine(std::string_view line);
// The same without copying its texts: they point into `line`.
[[nodiscard]] DiscRecordView ParseRecordLineView(std::string_view line);

// The lines ParseRecords finds, each with its line end.
[[nodiscard]] std::vector<std::string_view> DatabaseLines(std::string_view bytes);

// Adds a line kept from a file to `out`. It always ends as a line: one read
// without a line end (the last) gets CR LF, and a lone CR that would meet an
// empty LF line following it now (once a record between them was left out)
// becomes CR LF, or the two would read as one line end.
void AppendKeptLine(std::string& out, std::string_view line);

// The number of records ParseRecords finds, without reading their fields.
[[nodiscard]] int CountRecords(std::string_view bytes);
// The same, counted no further than `limit`: the lines after it are not read.
[[nodiscard]] int CountRecordsUpTo(std::string_view bytes, int limit);

// Reads every record of a database file; never fails and never loses a line.
// Fewer than nine records are padded with empty records to nine.
[[nodiscard]] DiscRecords ParseDatabase(FileBytes bytes);

// The table to use when RIVO.DAT does not exist: the installed default
// database (given as its bytes), padded to nine records like any file.
[[nodiscard]] DiscRecords DefaultDatabase(std::string_view installedDefaultBytes);

// What in a text keeps the format from storing it (nothing there is
// escaped): "a double quote (\")" or "a line break"; nullptr when it can be
// stored.
[[nodiscard]] const char* UnstorablePart(std::string_view text);

// One record as a line, CR LF included. Refuses a text that holds a double
// quote or a line break, which the format cannot carry; recordNumber only
// names the record in the message.
[[nodiscard]] Result FormatRecord(const DiscRecord& record, int recordNumber, std::string& line);

// The whole file for records 1..RecCount, optionally leaving one record out
// (Delete CD). Unchanged records keep the bytes they were read from (a kept
// last line that had no line end gets CR LF); changed and added records are
// written afresh. On a refusal `bytes` is left as it was.
[[nodiscard]] Result FormatDatabase(const DiscRecords& table, std::string& bytes, std::optional<int> leaveOut = std::nullopt);

// The same for RIVO.SAV; only the file named in a refusal differs.
[[nodiscard]] Result FormatBackup(const DiscRecords& table, std::string& bytes);

// The file after appending one record to its existing bytes: a missing final
// line end is supplied first, so the new record stands on a line of its own
// (and a trailing Ctrl-Z mark is dropped, so it cannot become a record).
[[nodiscard]] Result AppendRecordBytes(std::string_view existingBytes, const DiscRecord& record, int recordNumber, std::string& bytes);

// Where lines appended to a file's bytes go: after its first `kept` bytes (a
// trailing Ctrl-Z mark is left out, so it cannot become a record), and after
// `lineEnd` (CR LF when the last line has none, so the new lines stand on
// their own; else nothing).
struct AppendPlace {
    std::size_t kept = 0;
    std::string_view lineEnd;
};
[[nodiscard]] AppendPlace PlaceToAppend(std::string_view bytes);

// The same for lines already formatted, appended to `bytes` in place.
void AppendLines(std::string& bytes, std::string_view lines);
void AppendLines(FileBytes& bytes, std::string_view lines);

} // namespace rivo
