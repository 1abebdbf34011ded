// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "IsoVolumeReader.h"

#include <cdio/cdio.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rivo {

// What a drive's medium source is, looked at through any symbolic links.
enum class MediumKind {
    Missing,        // nothing there (or a dangling link)
    OpticalDevice,  // a CD/DVD drive
    OtherDevice,    // another block device
    DiscImage,      // a regular file: .iso, .cue, .toc, .nrg, ...
    Other,
};

[[nodiscard]] MediumKind ClassifyMedium(const std::string& source);
// Whether a drive's medium source can be a disc at all: a block device, or a
// regular file that is a disc image (a sheet that passes its check, or an
// image with a volume descriptor at block 16). A FIFO, a character device, a
// folder or any other file is none.
[[nodiscard]] bool IsMediumForADrive(const std::string& source);
// Optical devices and disc images are what a CD-ROM drive holds.
[[nodiscard]] bool IsCdMedium(MediumKind kind);

struct CdioDeleter {
    void operator()(CdIo_t* cdio) const { cdio_destroy(cdio); }
};
using CdioHandle = std::unique_ptr<CdIo_t, CdioDeleter>;

// A device libcdio reads as a disc with a track table; null for anything
// else. Disc images are read by Rivo's own readers (DiscTracks.h).
[[nodiscard]] CdioHandle OpenDisc(const std::string& source);

// Reads a device or disc image as ISO 9660 without mounting it: a cue
// sheet's, cdrdao table's or Nero image's data track through its table
// (DiscTracks.h), a disc in a drive from its last session; nullopt when it
// is none or cannot be read.
[[nodiscard]] std::optional<IsoVolume> ReadIsoVolume(const std::string& source,
                                                     IsoListing listing = IsoListing::Names);

// The medium's blocks as its ISO 9660 volume addresses them (an image file
// or device directly, a drive's disc from its last session on, the data
// track of a cue sheet, cdrdao table or Nero image through its sector
// layout); null when there is nothing to read.
[[nodiscard]] std::unique_ptr<IsoBlockSource> OpenBlockSource(const std::string& source);

// Whether a device or image holds an ISO 9660 volume: a device by its
// volume descriptor alone; an image file read as identification reads it
// (sizes alone) and kept for the next ReadIsoVolume of it, while it is the
// same file, unchanged, so that an image is read once per run.
[[nodiscard]] bool HoldsIsoVolume(const std::string& source);

// What keeps a cue sheet's, cdrdao table's or Nero image's data track from
// being read as a disc: its table's problem, a data track of no 2048-byte
// blocks, or one that holds no ISO 9660 volume ("track 2 holds no ISO 9660
// volume"); "" when its volume reads, which is then kept for the next
// ReadIsoVolume of it as HoldsIsoVolume keeps it.
[[nodiscard]] std::string DataTrackProblem(const std::string& image);

// libcdio reports every oddity of a broken image on stderr; only its
// assertion failures are let through.
void QuietCdioLog();

} // namespace rivo
