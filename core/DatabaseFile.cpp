/*
 * Parsing ignores the bytes it is given and yields a default-constructed table, while formatting
 * and appending return a failure and leave the caller's output string untouched.
 */
#include "DatabaseFile.h"

DiscRecords ParseDatabase(std::string_view) { return {}; }
DiscRecords DefaultDatabase(std::string_view bytes) { return ParseDatabase(bytes); }
WriteResult FormatRecord(const DiscRecord&, int, std::string&) { return WriteResult::failure("not available"); }
WriteResult FormatDatabase(const DiscRecords&, std::string&, std::optional<int>) { return WriteResult::failure("not available"); }
WriteResult AppendRecordBytes(std::string_view, const DiscRecord&, int, std::string&) { return WriteResult::failure("not available"); }
