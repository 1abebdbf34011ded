// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiscEntryRead.h"

#include "DatabaseFile.h"
#include "core/services/DataFiles.h"

namespace rivo {

// Streams the database through FindEntryInPieces with a small buffer and joins the lines it finds
// into a partial table. A failed open, a failed search and an unmatched disc all end in nullopt,
// so a caller cannot tell them apart.
std::optional<DiscEntryInPart> ReadDiscEntry(DataFiles& files, const DiscIdentity& disc, std::size_t bufferSize)
{
    DataFiles::FileInPieces opened = files.readInPieces(DatabaseReadName);
    if (!opened.ok() || !opened.found)
        return std::nullopt;
    const auto read = [&opened](char* into, std::size_t room) -> std::optional<std::size_t> {
        const DataFiles::PieceReader::Piece piece = opened.pieces->read(into, room);
        if (!piece.ok())
            return std::nullopt;
        return piece.value;
    };
    std::optional<EntryLines> lines = FindEntryInPieces(read, disc, bufferSize);
    if (!lines)
        return std::nullopt;
    // Taken before the move below gives fixedLines away; inPart needs this length to tell where
    // the fixed lines end and the entry's line begins.
    const std::size_t fixedLength = lines->fixedLines.size();
    FileBytes bytes(std::move(lines->fixedLines));
    bytes.append(lines->entryLine);
    return DiscEntryInPart{DiscRecords::inPart(std::move(bytes), fixedLength, lines->record), lines->record};
}

} // namespace rivo
