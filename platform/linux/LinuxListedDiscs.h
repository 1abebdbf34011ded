// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/DatIndex.h"
#include "core/services/ListedDiscs.h"
#include "platform/linux/DriveTable.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace rivo {

// Dat files read from folders, at most DatFilesPerFolder of a folder, each
// opened without following it into anything but a regular file and read in
// pieces; a drive's disc read through its medium source (a cue/bin image's
// track files, an ISO image's or a device's 2048-byte sectors).
// All the lists of a search together are read up to DatListsByteLimit.
inline constexpr std::size_t DatFilesPerFolder = 256;
inline constexpr std::uint64_t DatListsByteLimit = 512ull << 20;

class LinuxListedDiscs : public ListedDiscs {
public:
    explicit LinuxListedDiscs(const DriveTable& drives);

    bool holdsLists(const std::vector<std::string>& folders) override;
    ListedAnswer findDataDisc(const std::vector<std::string>& folders, char letter, ListedSearch& search) override;
    ListedAnswer findAudioDisc(const std::vector<std::string>& folders, const TrackTable& table,
                               ListedSearch& search) override;

private:
    // The index of these folders' lists, read at the first call.
    const DatIndex& indexOf(const std::vector<std::string>& folders, ListedAnswer& answer);

    const DriveTable& drives_;
    std::mutex mutex_;
    std::optional<std::vector<std::string>> readFolders_;
    DatIndex index_;
    std::vector<std::string> problems_;
};

// The dat files of a folder (*.dat and *.xml, any case), in name order.
[[nodiscard]] std::vector<std::string> DatFilesIn(const std::string& folder);

// One dat file read as the search reads it: bounded, in pieces.
[[nodiscard]] ResultOf<DatList> ReadDatFileAt(const std::string& path);

} // namespace rivo
