// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "StandardDiscIds.h"

#include <discid/discid.h>

#include <algorithm>
#include <array>
#include <memory>

namespace rivo {

namespace {

constexpr int MaxTracks = 99;
// Absolute addresses count the 2-second lead-in before sector 0.
constexpr std::int32_t LeadInSectors = 150;
// Between an enhanced CD's audio session and its data session.
constexpr std::int32_t SessionGapSectors = 11400;

bool IdCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
}

} // namespace

std::optional<StandardDiscIds> StandardIdsOf(const TrackTable& table)
{
    const std::size_t tracks = table.audio.size();
    // starts holds one entry more than audio: the last one is where the final track ends. The last
    // track number may not pass 99 either, which keeps the index into offsets below in range.
    if (tracks == 0 || tracks > MaxTracks || table.starts.size() != tracks + 1 || table.firstTrack < 1 ||
        table.firstTrack + static_cast<int>(tracks) - 1 > MaxTracks)
        return std::nullopt;
    for (std::size_t i = 0; i < tracks; ++i)
        if (table.starts[i] < 0 || table.starts[i + 1] <= table.starts[i])
            return std::nullopt;
    std::size_t audioTracks = tracks;
    // Only data tracks at the end are dropped; one before the last audio track still counts and
    // gets an offset.
    while (audioTracks > 0 && !table.audio[audioTracks - 1])
        --audioTracks;
    if (audioTracks == 0)
        return std::nullopt;
    // With the first trailing data track starting at sector 200000, the audio ends at 188600.
    const std::int32_t leadOut =
        audioTracks == tracks ? table.starts[tracks] : table.starts[audioTracks] - SessionGapSectors;
    // Taking the gap off can land at or before the last audio track's start, which would leave
    // that track no length.
    if (leadOut <= table.starts[audioTracks - 1])
        return std::nullopt;

    // Indexed by track number, with slot 0 for the lead-out; numbers the disc does not use stay 0.
    std::array<int, 100> offsets {};
    offsets[0] = leadOut + LeadInSectors;
    for (std::size_t i = 0; i < audioTracks; ++i)
        offsets[static_cast<std::size_t>(table.firstTrack) + i] = table.starts[i] + LeadInSectors;
    const std::unique_ptr<DiscId, void (*)(DiscId*)> disc(discid_new(), discid_free);
    const int last = table.firstTrack + static_cast<int>(audioTracks) - 1;
    if (!disc || !discid_put(disc.get(), table.firstTrack, last, offsets.data()))
        return std::nullopt;
    StandardDiscIds ids {discid_get_id(disc.get()), discid_get_freedb_id(disc.get())};
    // MusicBrainzPageOf puts this id into an address unescaped, so its characters are checked
    // here.
    if (ids.musicBrainz.size() != 28 || !std::all_of(ids.musicBrainz.begin(), ids.musicBrainz.end(), IdCharacter) ||
        ids.freeDb.size() != 8)
        return std::nullopt;
    return ids;
}

std::string MusicBrainzPageOf(const StandardDiscIds& ids)
{
    return "https://musicbrainz.org/cdtoc/" + ids.musicBrainz;
}

} // namespace rivo
