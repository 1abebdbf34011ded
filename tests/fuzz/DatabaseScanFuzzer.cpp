// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The search of RIVO.DAT's bytes for a disc's entry against reading every
// record: on any bytes and any key (often one taken from a line of the
// bytes, so that there is something to find), both find the same entry and
// count the same records; read through a small buffer, in pieces of any
// size, the file gives the entry the search of its whole bytes gives.
#include "FuzzCheck.h"

#include "core/database/DatabaseFile.h"
#include "core/database/DatabaseScan.h"
#include "core/database/DiscIdentity.h"
#include "core/DiscLookup.h"

#include <algorithm>
#include <cstring>

using namespace rivo;

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const unsigned char mode = data[0];
    const unsigned char pick = data[1];
    const std::string bytes(BytesOf(data + 2, size - 2));
    const std::vector<std::string_view> lines = DatabaseLines(bytes);

    DiscIdentity disc{"E:\\", "", " 0", 0};
    if (!lines.empty() && (mode & 1) == 0) {
        // The key of one of the lines.
        const DiscRecordView record = ParseRecordLineView(lines[pick % lines.size()]);
        disc.DiscLabel = std::string(record.VolLabel);
        disc.DiscSizeText = std::string(record.SizeText);
        disc.AudioId = (mode & 2) != 0 ? record.DiscId : 0;
    } else {
        // A key of its own: the bytes' first line split at `pick`.
        const std::string_view first = lines.empty() ? std::string_view() : lines.front();
        const std::size_t cut = std::min<std::size_t>(pick % 16, first.size());
        disc.DiscLabel = std::string(first.substr(0, cut));
        disc.DiscSizeText = std::string(first.substr(cut, pick / 16));
        disc.AudioId = (mode & 2) != 0 ? static_cast<std::int32_t>(pick) - 128 : 0;
    }

    int expected = 0;
    for (std::size_t i = FirstDiscEntry - 1; i < lines.size() && expected == 0; ++i) {
        const DiscRecordView record = ParseRecordLineView(lines[i]);
        if (disc.AudioId != 0 ? record.DiscId == disc.AudioId : record.VolLabel == disc.DiscLabel && record.SizeText == disc.DiscSizeText)
            expected = static_cast<int>(i + 1);
    }

    FUZZ_CHECK(CountLines(bytes) == lines.size(), "the count of lines is the number of lines");
    const EntryScan scan = ScanForDiscEntry(bytes, disc);
    if (scan.scanned) {
        FUZZ_CHECK((scan.entry ? scan.entry->record : 0) == expected, "the search finds the entry reading finds");
        if (scan.entry)
            FUZZ_CHECK(std::string_view(bytes).substr(scan.entry->offset, scan.entry->length) == lines[static_cast<std::size_t>(expected - 1)],
                       "the search gives that entry's line");
    }
    // A buffer and pieces of sizes taken from the input.
    std::size_t at = 0;
    const std::size_t most = 1 + mode / 4;
    const auto read = [&](char* into, std::size_t room) -> std::optional<std::size_t> {
        const std::size_t piece = std::min({room, most, bytes.size() - at});
        std::memcpy(into, bytes.data() + at, piece);
        at += piece;
        return piece;
    };
    const std::optional<EntryLines> pieces = FindEntryInPieces(read, disc, 1 + pick % 64);
    FUZZ_CHECK(pieces.has_value() == (scan.scanned && scan.entry.has_value()), "the read in pieces finds an entry where the search does");
    if (pieces) {
        FUZZ_CHECK(pieces->record == scan.entry->record, "the read in pieces finds the same entry");
        FUZZ_CHECK(pieces->entryLine == std::string_view(bytes).substr(scan.entry->offset, scan.entry->length), "the read in pieces gives its line");
        FUZZ_CHECK(pieces->fixedLines == std::string_view(bytes).substr(0, lines[LastClassRecord].data() - bytes.data()),
                   "the read in pieces gives the nine lines before the entries");
    }

    if (!HasNoIdentity(disc)) {
        const DiscRecords table = ParseDatabase(bytes);
        const DiscLookup found = LookUpDisc(table, disc);
        FUZZ_CHECK(found.DiscFound == (expected != 0), "the lookup finds what reading finds");
        if (expected != 0) {
            FUZZ_CHECK(found.CurRec == expected, "the lookup gives that entry's number");
            FUZZ_CHECK(table[expected] == ParseRecordLine(lines[static_cast<std::size_t>(expected - 1)]), "the found entry reads as its line");
        }
        FUZZ_CHECK(table.RecCount() == std::max<int>(static_cast<int>(lines.size()), LastClassRecord), "the table counts every line");
        for (int n = 1; n <= static_cast<int>(lines.size()); ++n)
            FUZZ_CHECK(table.sourceLine(n) == lines[static_cast<std::size_t>(n - 1)], "every record has its line");
    }
    return 0;
}
