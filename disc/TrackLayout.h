// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where a sheet's tracks lie on the disc: what the readers of cue sheets,
// cdrdao tables and Nero images hand over once they have read the sheet.

#include "DiscTracks.h"

#include <optional>
#include <string>
#include <vector>

namespace rivo {

inline constexpr int MaxTracks = 99;
inline constexpr std::int64_t SectorsPerSecond = 75;
// Between two sessions a disc holds the first's lead-out (90 s) and the
// next one's lead-in (60 s); the next session's first track has a pregap
// of at least 2 s.
inline constexpr std::int64_t SessionGapSectors = 6750 + 4500;
inline constexpr std::int64_t SessionPregapSectors = 150;
// The disc's first track's first 2 s of pregap lie before block 0: a
// sheet's PREGAP of the first track holds no block of the disc up to that
// length (a pregap the files hold is where they put it, as a ripper that
// reads from block 0 writes it).
inline constexpr std::int64_t FirstPregapSectors = 150;
// No image names a disc position past this: some 99 hours of sectors, far
// more than a DVD's, and within a signed 32-bit address.
inline constexpr std::int64_t MaxDiscSectors = std::int64_t(1) << 30;

// A track as the sheet gives it, before its place on the disc.
struct SheetTrack {
    DiscTrack track;                 // everything but start (and file, fileOffset: from pieces)
    std::optional<std::int64_t> start; // where the image puts INDEX 01 (a Nero image's cue points)
    std::string where;               // "line 7 (TRACK)", for the message when it makes no disc
};

// The user data offset in a stored sector of the track's kind and size (96
// bytes of sub-channel after it or not); -1 for a layout that holds no
// 2048-byte user blocks.
[[nodiscard]] int UserDataOffset(TrackKind kind, int sectorBytes);

// Lays the tracks out as a disc holds them (a track's userDataOffset, where
// the reader left it -1, from its kind and sector size): each after the previous one's
// end and its own pregap, a later session after the gap between sessions,
// or at the start the image names. A table that makes no disc (no track,
// numbers out of order, a track without sectors, positions that run back
// or past MaxDiscSectors) is a problem naming the track's `where`.
[[nodiscard]] DiscTableRead LayOutDisc(std::vector<SheetTrack> tracks, DiscTable disc);

} // namespace rivo
