// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace rivo {

struct DiscIdentity;

// Finding a disc's entry in a database file's bytes without reading every
// record: the bytes are searched for the key's text, and only a line that
// holds it is read as a record. What is found is what ParseRecords and
// LookUpDisc would find (the same lines, the same fields, the lower of two
// equal entries), at the cost of a pass over the bytes. The search works
// on the bytes in memory, or on the file read through a small buffer.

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

// The file's next bytes written at `into`, at most `room` of them: how many
// (0 at the file's end), or nullopt when the read failed.
using ReadPiece = std::function<std::optional<std::size_t>(char* into, std::size_t room)>;

// A disc entry found in a file read a piece at a time, with the lines
// before the disc entries.
struct EntryLines {
    int record = 0;
    std::string fixedLines;    // the file's first nine lines, their line ends included
    std::string entryLine;     // the entry's line, its line end included
};

// The buffer the file is read through; it grows only for a line longer
// than itself, up to MaxScannedLine.
inline constexpr std::size_t ScanBufferSize = 64 * 1024;
inline constexpr std::size_t MaxScannedLine = 1024 * 1024;

// What ScanForDiscEntry finds in the whole file, found while the file is
// read through a buffer of `bufferSize` bytes (at least 1), so that no more
// of it is held than a few lines. nullopt when no entry is found, or the
// key cannot be searched for, or a read failed, or a line is longer than
// MaxScannedLine: a caller that must be sure reads every record.
[[nodiscard]] std::optional<EntryLines> FindEntryInPieces(const ReadPiece& read, const DiscIdentity& disc,
                                                          std::size_t bufferSize = ScanBufferSize);

} // namespace rivo
