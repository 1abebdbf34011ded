// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A disc's sectors laid out as disc images store them, for tests that make
// one disc in every layout: an ISO image's 2048-byte blocks as raw Mode 1
// or Mode 2 form 1 sectors (sync, header, subheader; EDC and ECC left
// zero), audio frames, MSF times, and the chunks of Nero images.

#include "DiscFixtures.h"

#include <cstdint>
#include <string>
#include <string_view>

enum class SectorLayout {
    Cooked,      // 2048 bytes of user data
    Mode1Raw,    // 2352: sync, header, data, EDC/ECC
    Mode2Raw,    // 2352: sync, header, subheader, form 1 data, EDC/ECC
    Mode2Bare,   // 2336: subheader, form 1 data, EDC/ECC
};

inline int SectorBytes(SectorLayout layout)
{
    switch (layout) {
    case SectorLayout::Cooked: return 2048;
    case SectorLayout::Mode1Raw: return 2352;
    case SectorLayout::Mode2Raw: return 2352;
    case SectorLayout::Mode2Bare: return 2336;
    }
    return 2048;
}

inline char Bcd(int value)
{
    return static_cast<char>(value / 10 << 4 | value % 10);
}

// 2048-byte blocks as sectors of `layout`, the first at disc position
// `firstAddress` (its header says so).
inline std::string SectorsOf(std::string_view blocks, SectorLayout layout, std::int64_t firstAddress = 0)
{
    if (layout == SectorLayout::Cooked)
        return std::string(blocks);
    std::string out;
    const std::string sync = std::string(1, '\0') + std::string(10, '\xff') + std::string(1, '\0');
    const std::string subheader("\0\0\x08\0\0\0\x08\0", 8);
    for (std::size_t at = 0; at < blocks.size(); at += 2048) {
        std::string block(blocks.substr(at, 2048));
        block.resize(2048, '\0');
        const std::int64_t address = firstAddress + std::int64_t(at / 2048) + 150;
        const std::string header = {Bcd(int(address / 4500)), Bcd(int(address / 75 % 60)), Bcd(int(address % 75)),
                                    layout == SectorLayout::Mode1Raw ? '\x01' : '\x02'};
        if (layout == SectorLayout::Mode1Raw)
            out += sync + header + block + std::string(288, '\0');
        else if (layout == SectorLayout::Mode2Raw)
            out += sync + header + subheader + block + std::string(280, '\0');
        else
            out += subheader + block + std::string(280, '\0');
    }
    return out;
}

// `frames` frames of audio, each of one byte value (so that a misplaced
// track reads wrong).
inline std::string AudioFrames(int frames, char value = '\x11')
{
    return std::string(static_cast<std::size_t>(frames) * 2352, value);
}

inline std::string Msf(std::int64_t frames)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", int(frames / 4500), int(frames / 75 % 60), int(frames % 75));
    return text;
}

inline std::string BigEndian64(std::uint64_t value)
{
    return BigEndian32(static_cast<std::uint32_t>(value >> 32)) + BigEndian32(static_cast<std::uint32_t>(value));
}

inline std::string BigEndian16(std::uint16_t value)
{
    return {char(value >> 8), char(value)};
}

// A Nero image with the newer footer (NER5, 64-bit offset).
inline std::string Nero5Image(const std::string& body, const std::string& chunks)
{
    return body + chunks + "END!" + BigEndian32(0) + "NER5" + BigEndian64(body.size());
}

// A disc-at-once track entry: where its pregap, INDEX 01 and end lie in the
// image, its sector size and mode code (0: Mode 1 2048, 5: Mode 1 2352,
// 6: Mode 2 2352, 3: Mode 2 2336, 7: audio); 64-bit offsets for DAOX.
struct NeroDaoTrack {
    std::uint64_t pregap, start, end;
    std::uint16_t sectorBytes;
    unsigned char mode;
};

inline std::string NeroDao(bool wide, int firstTrack, const std::vector<NeroDaoTrack>& tracks)
{
    std::string data = BigEndian32(0) + std::string(13, '\0') + std::string(3, '\0');
    data += static_cast<char>(firstTrack);
    data += static_cast<char>(firstTrack + int(tracks.size()) - 1);
    for (const NeroDaoTrack& track : tracks) {
        data += std::string(12, '\0') + BigEndian16(track.sectorBytes) + static_cast<char>(track.mode) + std::string(3, '\0');
        for (const std::uint64_t offset : {track.pregap, track.start, track.end})
            data += wide ? BigEndian64(offset) : BigEndian32(static_cast<std::uint32_t>(offset));
    }
    return NeroChunk(wide ? "DAOX" : "DAOI", data);
}

// Cue points: each track's INDEX 01 at a disc position (CUEX: the address,
// CUES: its MSF time from the disc's start).
inline std::string NeroCues(bool wide, const std::vector<std::pair<int, std::int64_t>>& starts)
{
    std::string data;
    for (const auto& [track, start] : starts) {
        data += std::string("\x01", 1) + Bcd(track) + Bcd(1) + '\0';
        if (wide) {
            data += BigEndian32(static_cast<std::uint32_t>(start));
        } else {
            const std::int64_t time = start + 150;
            data += std::string(1, '\0') + char(time / 4500) + char(time / 75 % 60) + char(time % 75);
        }
    }
    return NeroChunk(wide ? "CUEX" : "CUES", data);
}
