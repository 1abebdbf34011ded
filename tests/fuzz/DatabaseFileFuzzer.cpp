// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// RIVO.DAT's reader and writers on any bytes: a table read and written back
// unchanged is the same file, and records written afresh read back the same
// (also after a delete and an append).
#include "FuzzCheck.h"

#include "core/database/DatabaseFile.h"

#include <algorithm>

using namespace rivo;

namespace {

// What every write of a file read unchanged mends: a Ctrl-Z end mark after
// the last line goes, and a last line without a line end gets CR LF.
std::string Mended(std::string_view bytes)
{
    std::size_t end = bytes.size();
    while (end > 0 && bytes[end - 1] == '\x1a')
        --end;
    if (end < bytes.size() && (end == 0 || bytes[end - 1] == '\r' || bytes[end - 1] == '\n'))
        bytes = bytes.substr(0, end);
    std::string mended(bytes);
    if (!mended.empty() && mended.back() != '\r' && mended.back() != '\n')
        mended += "\r\n";
    return mended;
}

bool Storable(const DiscRecord& record)
{
    for (const std::string* text : {&record.Title, &record.Command, &record.AltCommand, &record.WorkDir,
                                    &record.VolLabel, &record.SizeText}) {
        if (text->find_first_of("\"\r\n") != std::string::npos)
            return false;
    }
    return true;
}

void CheckSameRecords(const DiscRecords& read, const DiscRecords& expected, const char* what)
{
    FUZZ_CHECK(read.RecCount() == expected.RecCount(), what);
    for (int n = 1; n <= read.RecCount(); ++n)
        FUZZ_CHECK(read[n] == expected[n], what);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    const std::string_view bytes = BytesOf(data, size);
    const DiscRecords table = ParseRecords(std::string(bytes));
    FUZZ_CHECK(CountRecords(bytes) == table.RecCount(), "counting finds the records reading finds");
    for (const int limit : {0, 1, 9, 10})
        FUZZ_CHECK(CountRecordsUpTo(bytes, limit) == std::min(limit, table.RecCount()), "a bounded count stops at its limit");
    FUZZ_CHECK(static_cast<int>(DatabaseLines(bytes).size()) == table.RecCount(), "one line a record");
    FUZZ_CHECK(ParseDatabase(std::string(bytes)).RecCount() >= 9, "a database holds the nine fixed records");

    std::string unchanged;
    FUZZ_CHECK(FormatDatabase(table, unchanged).ok(), "a table read unchanged is always written");
    FUZZ_CHECK(unchanged == Mended(bytes), "a table read unchanged is written back byte for byte");

    // Every record written afresh: read back, the same records; written
    // again unchanged, the same bytes.
    bool storable = true;
    DiscRecords fresh;
    for (int n = 1; n <= table.RecCount(); ++n) {
        storable = storable && Storable(table[n]);
        fresh.append(table[n]);
    }
    std::string rewritten;
    const Result written = FormatDatabase(fresh, rewritten);
    FUZZ_CHECK(written.ok() == storable, "only texts with a quote or a line break are refused");
    if (written.ok()) {
        const DiscRecords again = ParseRecords(rewritten);
        CheckSameRecords(again, table, "records written afresh read back the same");
        std::string third;
        FUZZ_CHECK(FormatDatabase(again, third).ok() && third == rewritten, "parse, write, parse is stable");
    }

    // Delete CD leaves out one record and nothing else.
    if (table.RecCount() > 0) {
        const int gone = static_cast<int>(size % static_cast<std::size_t>(table.RecCount())) + 1;
        std::string deleted;
        FUZZ_CHECK(FormatDatabase(table, deleted, gone).ok(), "a delete of records read unchanged is written");
        const DiscRecords left = ParseRecords(deleted);
        FUZZ_CHECK(left.RecCount() == table.RecCount() - 1, "a delete leaves out exactly one record");
        for (int n = 1; n <= left.RecCount(); ++n)
            FUZZ_CHECK(left[n] == table[n < gone ? n : n + 1], "the kept records keep their fields");
    }

    // An append adds one record after the others, whatever the file ends with.
    DiscRecord added;
    added.DiscId = -7;
    added.DiscClass = 3;
    added.Title = "Added";
    added.VolLabel = "LABEL";
    added.SizeText = " 42";
    std::string appended;
    FUZZ_CHECK(AppendRecordBytes(bytes, added, table.RecCount() + 1, appended).ok(), "an append is written");
    const DiscRecords after = ParseRecords(appended);
    FUZZ_CHECK(after.RecCount() == table.RecCount() + 1, "an append adds one record");
    FUZZ_CHECK(after[after.RecCount()] == added, "the appended record reads back as written");
    for (int n = 1; n <= table.RecCount(); ++n)
        FUZZ_CHECK(after[n] == table[n], "an append leaves the records before it");
    return 0;
}
