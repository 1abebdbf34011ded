// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rivo {

// A disc's table of contents in sectors, counted from sector 0 (the
// 2-second lead-in before it not counted): each track's first sector, then
// the lead-out's; empty when no disc is read.
struct TrackTable {
    int firstTrack = 1;
    std::vector<std::int32_t> starts;   // tracks + 1 values
    std::vector<bool> audio;            // per track

    bool operator==(const TrackTable&) const = default;
};

// The CD-audio device ("CDAudio"). Track values are in the device's default
// time format, packed minutes/seconds/frames: m | s << 8 | f << 16.
class CdAudioDevice {
public:
    virtual ~CdAudioDevice() = default;

    virtual bool open() = 0;
    // 0 when no disc can be read or the device is not open.
    [[nodiscard]] virtual int trackCount() = 0;
    // Track numbers are 1-based; 0 for a track that cannot be read.
    [[nodiscard]] virtual std::int32_t trackPosition(int track) = 0;
    [[nodiscard]] virtual std::int32_t trackLength(int track) = 0;
    // The open disc's table of contents, exact to the sector.
    [[nodiscard]] virtual TrackTable trackTable() = 0;
    // Starts playback from the current position and returns at once.
    virtual bool play() = 0;
    // The disc's CD-TEXT album title, "" when it has none; read whether the
    // device is open or not.
    [[nodiscard]] virtual std::string albumTitle() = 0;
    // Releases the device; playback already started goes on.
    virtual void close() = 0;
};

} // namespace rivo
