// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A disc image's track table and its data track: cue sheets, cdrdao tables
// and Nero images read by Rivo's own bounded readers (CueSheet, TocFile,
// NeroImage), and a plain ISO image as the one-track disc it holds.

#include "IsoVolumeReader.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rivo {

// What a track's sectors hold.
enum class TrackKind {
    Audio, // 2352 bytes of samples
    Mode1, // 2048 bytes of user data, stored as 2048 or as the raw 2352-byte sector
    Mode2, // form 1's 2048 bytes of user data, stored as 2048, 2336 (subheader first) or 2352
};

// A stretch of a track's sectors as the image holds them, in disc order.
struct TrackPiece {
    std::int64_t sectors = 0;
    int file = -1;           // index in DiscTable::files; -1: not stored (silence, zeros)
    std::int64_t offset = 0; // byte offset of the piece's first sector in that file
};

struct DiscTrack {
    int number = 0;          // 1..99, as the image numbers it
    TrackKind kind = TrackKind::Audio;
    int session = 1;         // 1.., in disc order
    int sectorBytes = 2352;  // bytes of one sector in its file: 2048, 2336 or 2352 (96 more with sub-channels)
    int userDataOffset = -1; // where a stored sector's 2048 bytes of user data start; -1: it holds none
    std::string file;        // the file holding the track's first sector (INDEX 01); "" when none does
    std::int64_t fileOffset = 0; // byte offset of that sector in it
    std::int64_t pregap = 0;     // sectors before INDEX 01 (stored or not)
    std::int64_t length = 0;     // sectors from INDEX 01 to the next track's pregap or the session's end
    std::int64_t start = 0;      // disc position (logical block address) of INDEX 01
    std::vector<TrackPiece> pieces; // from INDEX 01 on, `length` sectors in all
    std::string isrc;        // "" when none
    std::string title;       // CD-TEXT, "" when none
    std::string performer;

    bool operator==(const DiscTrack&) const = default;
};

struct DiscTable {
    std::vector<std::string> files;  // every file the image's sectors lie in, as paths that open
    std::vector<DiscTrack> tracks;   // in disc order, at least one
    std::int64_t leadOut = 0;        // disc position just past the last track
    std::string catalog;             // the disc's media catalog number, "" when none
    std::string title;               // the disc's CD-TEXT title, "" when none
    std::string performer;

    [[nodiscard]] bool allAudio() const;
    // The first data track of the last session that has one; null for none.
    [[nodiscard]] const DiscTrack* dataTrack() const;
    // Each track's disc position, then the lead-out: what a drive's table of
    // contents says of the disc.
    [[nodiscard]] std::vector<std::int64_t> starts() const;

    bool operator==(const DiscTable&) const = default;
};

// The table of an image, or where it stops being one ("line 4 (DATAFILE)",
// "the CUEX chunk", "\"a.bin\", which is no regular file").
struct DiscTableRead {
    std::optional<DiscTable> table;
    std::string problem; // "" with a table
};

// Whether the name says a cue sheet, cdrdao table or Nero image (.cue,
// .toc, .nrg in any case), or the .bin of a cue sheet of the same name
// beside it. Such an image is read only through ReadDiscTable; anything
// else is a plain image of 2048-byte blocks.
[[nodiscard]] bool IsDiscTableImage(const std::string& path);

// Reads an image's table, bounded: a sheet (UTF-8, or UTF-16 after its byte
// order mark) of at most 1 MiB, 99 tracks, 99
// files, every file a regular one and every stored sector inside it (a
// file's last sector may be cut short, and reads as if filled with zeros); a
// plain image (not IsDiscTableImage) is a disc of one Mode 1 track of its
// 2048-byte blocks. The table is kept for the next read of the same image
// while its sheet (and every file it names) stays the same file, unchanged.
// Safe to call from several threads at once.
[[nodiscard]] DiscTableRead ReadDiscTable(const std::string& path);

// "\"PATH\" is not a readable disc image: WHERE".
[[nodiscard]] std::string UnreadableImageSentence(const std::string& path, const std::string& where);

// The user data of an image's data track, its 2048-byte blocks read by disc
// block number through the track's own sector layout (the 16-byte header
// of a raw Mode 1 sector, the 8-byte subheader of Mode 2 form 1, ...). The
// files stay open while it lives; read may be called from several threads
// at once.
class DataTrack {
public:
    virtual ~DataTrack() = default;
    [[nodiscard]] virtual const DiscTable& table() const = 0;
    [[nodiscard]] virtual const DiscTrack& track() const = 0;
    // The disc block of the track's first user block (track().start) and
    // how many there are (track().length).
    [[nodiscard]] std::int64_t firstBlock() const { return track().start; }
    [[nodiscard]] std::int64_t blockCount() const { return track().length; }
    // Reads `count` blocks from disc block `first` into `into` (count * 2048
    // bytes); false unless all of them lie in the track and were read. A
    // sector the image does not store (a ZERO or silence) reads as zeros.
    [[nodiscard]] virtual bool read(std::int64_t first, std::int64_t count, char* into) const = 0;
};

struct OpenedDataTrack {
    std::unique_ptr<DataTrack> track; // null with a problem
    std::string problem;              // as DiscTableRead's, or "no data track"
};

// The data track of the image at `path`: the first data track of its last
// session that has one (a plain image's one track); its files are checked
// as they are opened against the table kept for them, and the sheet read
// again where one changed. A track of sectors without 2048-byte user data
// (Mode 2 form 2) is the problem "track N, whose sectors hold no 2048-byte
// blocks".
[[nodiscard]] OpenedDataTrack OpenDataTrack(const std::string& path);
// The same for a table already read.
[[nodiscard]] OpenedDataTrack OpenDataTrack(const DiscTable& table);

// The blocks of the ISO 9660 volume a data track holds, as the volume
// addresses them: a volume mastered for its place on the disc (an Enhanced
// CD's, a later session's) names disc blocks, and its descriptors lie from
// the track's block 16 on; a volume mastered alone names blocks from the
// track's start. Which it is, the root folder's own record tells. The
// track must outlive what this returns.
[[nodiscard]] std::unique_ptr<IsoBlockSource> VolumeBlocksOf(const DataTrack& track);

} // namespace rivo
