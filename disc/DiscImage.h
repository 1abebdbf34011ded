// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "IsoVolumeReader.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rivo {

// A cue sheet (or the .bin it describes), a cdrdao table or a Nero image:
// disc images whose track table libcdio reads. A plain ISO 9660 image is
// none of these.
[[nodiscard]] bool IsTrackSheetImage(const std::string& path);
// Whether a track-sheet image passes the sheet check (TrackSheet.h), read
// in this process: the sheet alone, never through libcdio.
[[nodiscard]] bool PassesSheetCheck(const std::string& path);

// What identification and playing need of a disc image: its track table,
// the ISO 9660 volume of its data track, and the disc's CD-TEXT title.
struct DiscImageContents {
    std::vector<std::int32_t> starts; // each track's first sector, then the lead-out
    std::vector<bool> audio;          // per track
    std::optional<IsoVolume> dataVolume;
    std::optional<std::string> albumTitle; // the disc's CD-TEXT TITLE, when it has one

    [[nodiscard]] bool allAudio() const;
    bool operator==(const DiscImageContents&) const = default;
};

// Reads a track-sheet image. libcdio trusts its input, so after the sheet
// check (TrackSheet.h) it is parsed in a child process with limits: address
// space (what is mapped at the start plus 256 MiB), 2 s of processor time,
// a 5 s wall-clock time-out, no descriptors but the pipe it answers on and
// the files it opens itself, nothing written. A crash, abort, limit or
// time-out there is an unreadable image: nullopt. Each image is read once
// per run (while its sheet stays the same file, unchanged).
[[nodiscard]] std::optional<DiscImageContents> ReadDiscImage(const std::string& path);

// The data blocks of a track-sheet image (its tracks from sector 0, as a
// drive reads them), each read done in the limited child as well, 64
// blocks ahead; null when the image cannot be read.
[[nodiscard]] std::unique_ptr<IsoBlockSource> OpenDiscImageBlocks(const std::string& path);

// The same parse in this process, as the child runs it: the sheet check,
// then libcdio. For the fuzzers, which look for what the check lets through.
[[nodiscard]] std::optional<DiscImageContents> ParseDiscImage(const std::string& path);

// The sentence an unreadable image is told with: "PATH" is not a readable
// disc image, and where the sheet check found it stops being one.
[[nodiscard]] std::string UnreadableImageProblem(const std::string& path);

// The child's answer as bytes, and back; nullopt for anything malformed.
[[nodiscard]] std::string EncodeDiscImage(const DiscImageContents& contents);
[[nodiscard]] std::optional<DiscImageContents> DecodeDiscImage(std::string_view bytes);

} // namespace rivo
