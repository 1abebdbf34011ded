#pragma once

#include "DiscRecords.h"
#include "WriteResult.h"

#include <optional>
#include <string>
#include <string_view>

// The text format of RIVO.DAT and RIVO.SAV: one record a line, eight
// comma-separated fields, numbers bare, texts in double quotes, CR LF.
// Everything here works on bytes; reading and writing the files themselves is
// the caller's (DataFiles).

inline constexpr const char* DatabaseReadName = "rivo.dat";
inline constexpr const char* DatabaseWriteName = "RIVO.DAT";
inline constexpr const char* BackupName = "RIVO.SAV";

// Reads every record of a database file; never fails and never loses a line.
// Fewer than nine records are padded with empty records to nine.
[[nodiscard]] DiscRecords ParseDatabase(std::string_view bytes);

// The table to use when RIVO.DAT does not exist: the installed default
// database (given as its bytes), padded to nine records like any file.
[[nodiscard]] DiscRecords DefaultDatabase(std::string_view installedDefaultBytes);

// One record as a line, CR LF included. Refuses a text that holds a double
// quote or a line break, which the format cannot carry; recordNumber only
// names the record in the message.
[[nodiscard]] WriteResult FormatRecord(const DiscRecord& record, int recordNumber, std::string& line);

// The whole file for records 1..RecCount, optionally leaving one record out
// (Delete CD). Unchanged records keep the bytes they were read from.
[[nodiscard]] WriteResult FormatDatabase(const DiscRecords& table, std::string& bytes, std::optional<int> leaveOut = std::nullopt);

// The file after appending one record to its existing bytes: a missing final
// line end is supplied first, so the new record stands on a line of its own.
[[nodiscard]] WriteResult AppendRecordBytes(std::string_view existingBytes, const DiscRecord& record, int recordNumber, std::string& bytes);
