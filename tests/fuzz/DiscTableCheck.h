// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the fuzzers of the three image readers check of any table they get:
// it is a disc (tracks in order on it, each piece inside the track) and its
// data track's volume reads without reading past the track.

#include "FuzzCheck.h"

#include "disc/DiscTracks.h"
#include "disc/MediumSource.h"

#include <fstream>

inline void CheckDiscTable(const rivo::DiscTableRead& read)
{
    using namespace rivo;
    FUZZ_CHECK(read.table.has_value() != !read.problem.empty(), "a table, or a problem saying where");
    if (!read.table)
        return;
    const DiscTable& disc = *read.table;
    FUZZ_CHECK(!disc.tracks.empty() && disc.tracks.size() <= 99, "1 to 99 tracks");
    std::int64_t end = 0;
    for (const DiscTrack& track : disc.tracks) {
        FUZZ_CHECK(track.start >= end && track.length > 0, "each track after the one before");
        std::int64_t length = 0;
        for (const TrackPiece& piece : track.pieces) {
            FUZZ_CHECK(piece.file < int(disc.files.size()), "a piece names one of the files");
            length += piece.sectors;
        }
        FUZZ_CHECK(length == track.length, "the pieces make up the track");
        end = track.start + track.length;
    }
    FUZZ_CHECK(disc.leadOut == end, "the lead-out follows the last track");
    OpenedDataTrack opened = OpenDataTrack(disc);
    if (!opened.track)
        return;
    char block[2048];
    FUZZ_CHECK(!opened.track->read(opened.track->firstBlock() - 1, 1, block), "nothing before the track reads");
    FUZZ_CHECK(!opened.track->read(opened.track->firstBlock() + opened.track->blockCount(), 1, block),
               "nothing after the track reads");
    const std::unique_ptr<IsoBlockSource> volume = VolumeBlocksOf(*opened.track);
    (void)ReadIsoVolume(*volume);
}

