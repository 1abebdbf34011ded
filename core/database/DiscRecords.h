// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DiscRecord.h"

#include "base/FileBytes.h"
#include "base/FileStamp.h"

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rivo {

// The disc database in memory, records numbered from 1. A table read from a
// file keeps the file's bytes once and, for each record, where its line lies
// in them; a record is parsed from its line when it is asked for, and kept
// apart only once someone may change it. Lines are found when a record at or
// past them is first asked for, and counted without being kept when only
// their number is, so a start-up that needs the fixed records and one entry
// found by a scan (noteScannedLine) walks no other line. So a large file
// costs little more than its own size, and a record nobody changed is
// written back byte for byte.
class DiscRecords {
public:
    DiscRecords() = default;
    // A table over the bytes of a file, one record a line as ParseRecords
    // reads them.
    explicit DiscRecords(FileBytes sourceBytes);
    // A table read in part, for acting on one disc entry: the nine fixed
    // records and entry `entry`, from `lines` (the file's first nine lines,
    // `fixedLength` bytes, then the entry's line). It holds no other record,
    // RecCount is the entry's number, and nothing writes it: whatever may
    // change the database reads the whole table first.
    [[nodiscard]] static DiscRecords inPart(FileBytes lines, std::size_t fixedLength, int entry);
    [[nodiscard]] bool readInPart() const { return readInPart_; }

    [[nodiscard]] int RecCount() const;
    // Whether record n exists, finding no line past it.
    [[nodiscard]] bool reaches(int n) const;

    // 1-based; n must lie in 1..RecCount(). The writable record is the one
    // the files are written from; reading a const table parses the record.
    [[nodiscard]] DiscRecord& operator[](int n);
    [[nodiscard]] DiscRecord operator[](int n) const;

    // Record n's fields without copying them; valid until the table changes.
    [[nodiscard]] DiscRecordView view(int n) const;

    // A record of no line (added, or padding of a short file).
    void append(DiscRecord record);

    // Whether every disc entry still holds what its line holds, so that a
    // search of the bytes finds what a look at each record would.
    [[nodiscard]] bool entriesAsRead() const { return !entryChanged_; }
    // Record n's line, found by a search of the source bytes: [offset,
    // offset + length), its line end included. It is asked for without the
    // lines before it being walked.
    void noteScannedLine(int n, std::size_t offset, std::size_t length) const;

    // The line this record was read from (its line end included), if it
    // still holds what was read.
    [[nodiscard]] std::optional<std::string_view> unchangedSourceLine(int n) const;
    // The line it was read from whatever it holds now; nullopt for a record
    // of no line.
    [[nodiscard]] std::optional<std::string_view> sourceLine(int n) const;
    // The bytes the table was read from.
    [[nodiscard]] std::string_view source() const { return source_; }
    // What the table stands for as read: a save carries over what changed
    // since. For the installed default that stood in for a missing file, it
    // is the default's bytes, as if the file had held them.
    [[nodiscard]] std::string_view fileAsRead() const { return source_; }
    // The stamp of the file the source bytes were read from, when its read
    // vouched for them: a save that finds the file with that stamp need not
    // read it again.
    [[nodiscard]] const std::optional<FileStamp>& sourceStamp() const { return sourceStamp_; }
    void setSourceStamp(std::optional<FileStamp> stamp) { sourceStamp_ = stamp; }

    bool operator==(const DiscRecords& other) const;

private:
    static constexpr std::uint32_t NoLine = UINT32_MAX;
    struct Entry {
        std::uint64_t offset = 0;
        std::uint32_t length = NoLine;
        std::int32_t held = -1;   // index into held_, or -1 while only the line holds it
    };
    [[nodiscard]] const Entry& entry(int n) const;
    [[nodiscard]] Entry& entry(int n);
    // Finds lines until record n has its entry (or the lines run out).
    void findLinesTo(std::size_t n) const;
    [[nodiscard]] std::string_view lineOf(const Entry& e) const { return source_.view().substr(e.offset, e.length); }

    FileBytes source_;
    std::optional<FileStamp> sourceStamp_;
    // The records of the lines found so far, then those of no line.
    mutable std::vector<Entry> entries_;
    mutable std::size_t nextLine_ = 0;        // where the next line not found yet starts
    mutable std::size_t contentEnd_ = 0;      // the bytes without a trailing end-of-file mark
    mutable bool allLinesFound_ = true;
    mutable std::optional<std::size_t> lineCount_;
    // Records past the lines found so far, noted from a scan.
    mutable std::map<int, Entry> ahead_;
    mutable std::deque<DiscRecord> held_;   // a deque, so references to its records stay valid
    bool entryChanged_ = false;
    bool readInPart_ = false;
    int partEntry_ = 0;   // the entry of a table read in part
};

} // namespace rivo
