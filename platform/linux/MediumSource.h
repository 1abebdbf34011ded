#pragma once

#include <cdio/cdio.h>
#include <cdio/iso9660.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What a drive's medium source is, looked at through any symbolic links.
enum class MediumKind {
    Missing,        // nothing there (or a dangling link)
    OpticalDevice,  // a CD/DVD drive
    OtherDevice,    // another block device
    DiscImage,      // a regular file: .iso, .cue, .toc, .nrg, ...
    Other,
};

[[nodiscard]] MediumKind ClassifyMedium(const std::string& source);
// Optical devices and disc images are what a CD-ROM drive holds.
[[nodiscard]] bool IsCdMedium(MediumKind kind);

struct CdioDeleter {
    void operator()(CdIo_t* cdio) const { cdio_destroy(cdio); }
};
using CdioHandle = std::unique_ptr<CdIo_t, CdioDeleter>;

struct IsoDeleter {
    void operator()(iso9660_t* iso) const { iso9660_close(iso); }
};
using IsoHandle = std::unique_ptr<iso9660_t, IsoDeleter>;

// A device or an image libcdio reads as a disc with a track table; null
// for anything else.
[[nodiscard]] CdioHandle OpenDisc(const std::string& source);

struct IsoFileEntry {
    std::string name;
    std::int64_t size = 0;

    bool operator==(const IsoFileEntry&) const = default;
};

// The primary volume of an ISO 9660 file system: its label and the files
// (not directories) of its root directory, nullopt when that cannot be read.
struct IsoVolume {
    std::string label;
    std::optional<std::vector<IsoFileEntry>> rootFiles;
    std::int64_t blocks = 0; // volume space size in 2048-byte blocks

    bool operator==(const IsoVolume&) const = default;
};

// Reads a device or disc image as ISO 9660 without mounting it; nullopt
// when it is none or cannot be read.
[[nodiscard]] std::optional<IsoVolume> ReadIsoVolume(const std::string& source);

// libcdio reports every oddity of a broken image on stderr; only its
// assertion failures are let through.
void QuietCdioLog();
