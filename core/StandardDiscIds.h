// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/services/CdAudioDevice.h"

#include <optional>
#include <string>

namespace rivo {

// The ids the music databases know an audio disc by, computed from its
// table of contents alone (libdiscid, offline): nothing is sent anywhere.
struct StandardDiscIds {
    std::string musicBrainz;   // 28 characters of [A-Za-z0-9._-]
    std::string freeDb;        // 8 lower-case hexadecimal digits

    bool operator==(const StandardDiscIds&) const = default;
};

// The ids of a disc's audio session: trailing data tracks (an enhanced CD's)
// are left out, the audio ending 11400 sectors (the gap between sessions)
// before the first of them. nullopt for a table without audio tracks, or one
// that is no disc's (more than 99 tracks, starts that do not rise).
[[nodiscard]] std::optional<StandardDiscIds> StandardIdsOf(const TrackTable& table);

// The disc id's page on MusicBrainz, for the user's browser.
[[nodiscard]] std::string MusicBrainzPageOf(const StandardDiscIds& ids);

} // namespace rivo
