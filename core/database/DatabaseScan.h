// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace rivo {

struct DiscIdentity;

// Finding a disc's entry in a database file's bytes without reading every
// record: the bytes are searched for the key's text, and only a line that
// holds it is read as a record. What is found is what ParseRecords and
// LookUpDisc would find (the same lines, the same fields, the lower of two
// equal entries), at the cost of a pass over memory.

// Where ParseRecords' lines end: the first `from` bytes' line ends, counted
// as ParseRecords splits lines (CR LF, LF, CR), the byte after `to` deciding
// whether a CR there ends a line of its own.
[[nodiscard]] std::size_t CountLineEnds(std::string_view bytes, std::size_t from, std::size_t to);

// The number of lines (records) ParseRecords finds in `bytes`.
[[nodiscard]] std::size_t CountLines(std::string_view bytes);

// The bytes' length without a trailing DOS end-of-file mark, as
// ParseRecords reads them.
[[nodiscard]] std::size_t ContentLength(std::string_view bytes);

// The first occurrence of `needle` (not empty) in bytes[from, to), or npos;
// where followedBy is not empty, the first followed by one of its bytes or
// by the end of the range.
[[nodiscard]] std::size_t FindBytes(std::string_view bytes, std::size_t from, std::size_t to, std::string_view needle,
                                    std::string_view followedBy = {});

struct ScannedEntry {
    int record = 0;            // 10 and up
    std::size_t offset = 0;    // where its line starts
    std::size_t length = 0;    // its line with its line end
};

struct EntryScan {
    // False when the key cannot be searched for as text (an audio number
    // that a clamped field could give); the caller then reads every record.
    bool scanned = false;
    std::optional<ScannedEntry> entry;
};

// The first disc entry (record 10 on) whose key is the disc's: an audio
// disc's number, or a data disc's label and size text, compared exactly.
[[nodiscard]] EntryScan ScanForDiscEntry(std::string_view bytes, const DiscIdentity& disc);

} // namespace rivo
