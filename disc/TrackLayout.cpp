// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "TrackLayout.h"

namespace rivo {

// Gives tracks read from a sheet their place on the disc. LayOutDisc goes through them once, in
// order, with `position` holding the first block after the previous track; it checks each track,
// sets its start and length and moves it into the table. UserDataOffset supplies the data offset
// where the reader gave none. The first problem ends the layout without a table.
int UserDataOffset(TrackKind kind, int sectorBytes)
{
    constexpr int SubChannelBytes = 96;
    // Only these three sums are reduced, so 2448 is treated as 2352 while any other size stays as
    // it is and finds no match below.
    if (sectorBytes == 2048 + SubChannelBytes || sectorBytes == 2336 + SubChannelBytes || sectorBytes == 2352 + SubChannelBytes)
        sectorBytes -= SubChannelBytes;
    switch (kind) {
    case TrackKind::Audio:
        return -1;
    case TrackKind::Mode1:
        // A whole sector has 12 bytes of sync and 4 of header before the data; Mode 2 adds 8 of
        // subheader, which is all that comes before the data in 2336 bytes.
        return sectorBytes == 2048 ? 0 : sectorBytes == 2352 ? 16 : -1;
    case TrackKind::Mode2:
        return sectorBytes == 2048 ? 0 : sectorBytes == 2336 ? 8 : sectorBytes == 2352 ? 24 : -1;
    }
    return -1;
}

DiscTableRead LayOutDisc(std::vector<SheetTrack> tracks, DiscTable disc)
{
    if (tracks.empty())
        return {std::nullopt, "its end, without a track"};
    if (tracks.size() > std::size_t(MaxTracks))
        return {std::nullopt, tracks[MaxTracks].where + ": a disc holds at most 99 tracks"};
    std::int64_t position = 0;
    // Taken from the first track, so no gap is added before it whatever its session number.
    int session = tracks.front().track.session;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        SheetTrack& sheet = tracks[i];
        DiscTrack& track = sheet.track;
        const auto problem = [&](const std::string& what) { return DiscTableRead {std::nullopt, sheet.where + ": " + what}; };
        if (track.number < 1 || track.number > MaxTracks || (i > 0 && track.number != tracks[i - 1].track.number + 1))
            return problem("track numbers run from 1 to 99, each the next");
        if (track.session < session)
            return problem("sessions run in order");
        std::int64_t length = 0;
        for (const TrackPiece& piece : track.pieces) {
            if (piece.sectors < 0 || piece.sectors > MaxDiscSectors || piece.offset < 0 ||
                (piece.file >= 0 && std::size_t(piece.file) >= disc.files.size()))
                return problem("a part of the track lies outside its file");
            length += piece.sectors;
            // Checked after each part, which is itself limited, so the sum cannot overflow.
            if (length > MaxDiscSectors)
                return problem("the disc would be longer than any disc");
        }
        if (length == 0)
            return problem("the track holds no sectors");
        if (track.pregap < 0 || track.pregap > MaxDiscSectors)
            return problem("the pregap is no length");
        if (track.session > session) {
            position += SessionGapSectors;
            // If the earlier session ends at 10000, position becomes 21250 and a track without a
            // pregap starts at 21400.
            track.pregap = std::max(track.pregap, SessionPregapSectors);
            session = track.session;
        }
        std::int64_t start = position + track.pregap;
        if (sheet.start) {
            // A named start replaces position plus pregap, and may leave a gap but not reach back
            // into the previous track.
            if (*sheet.start < position)
                return problem("the track starts before the previous one ends");
            start = *sheet.start;
            track.pregap = std::max<std::int64_t>(track.pregap, 0);
        }
        track.start = start;
        track.length = length;
        if (track.kind == TrackKind::Audio)
            track.userDataOffset = -1;
        else if (track.userDataOffset < 0)
            track.userDataOffset = UserDataOffset(track.kind, track.sectorBytes);
        else if (track.userDataOffset + 2048 > track.sectorBytes)
            return problem("its sectors are too short for their data");
        // file and fileOffset repeat the first part's; the length check above guarantees that
        // there is one. A track that begins with silence gets an empty name.
        if (track.pieces.front().file >= 0) {
            track.file = disc.files[std::size_t(track.pieces.front().file)];
            track.fileOffset = track.pieces.front().offset;
        } else {
            track.file.clear();
            track.fileOffset = 0;
        }
        position = start + length;
        if (position > MaxDiscSectors)
            return problem("the disc would be longer than any disc");
        disc.tracks.push_back(std::move(track));
    }
    // The lead-out begins right after the last track's final sector.
    disc.leadOut = position;
    return {std::move(disc), ""};
}

} // namespace rivo
