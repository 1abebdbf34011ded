// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinuxDiscSets.h"

#include "DiscPlaylistFile.h"

#include "core/database/DiscIdentity.h"
#include "disc/MediumSource.h"

#include <algorithm>
#include <filesystem>

namespace rivo {

namespace fs = std::filesystem;

// Tells which disc of a set the drive's image is and identifies the set's first disc by reading
// that disc's own image. Only a disc image standing second or later in its set gets an answer; a
// lone image or disc 1 itself gives nullopt.
std::optional<DiscSets::FirstDisc> LinuxDiscSets::firstDiscOf(char letter)
{
    const std::optional<Drive> drive = drives_.drive(letter);
    if (!drive || drive->mediumSource.empty() || ClassifyMedium(drive->mediumSource) != MediumKind::DiscImage)
        return std::nullopt;
    const std::vector<std::string> set = DiscSetOfImage(drive->mediumSource);
    // The match is by text, so the path is normalised lexically first; symbolic links are not
    // resolved.
    const auto own = std::find(set.begin(), set.end(), fs::path(drive->mediumSource).lexically_normal().string());
    if (set.size() < 2 || own == set.end() || own == set.begin())
        return std::nullopt;

    const std::optional<IsoVolume> first = ReadIsoVolume(set.front(), IsoListing::SizesOnly);
    if (!first || !first->rootFilesSize)
        return std::nullopt;
    FirstDisc disc;
    // The third image of four is at offset 2, giving disc 3 of 4.
    disc.discNumber = static_cast<int>(own - set.begin()) + 1;
    disc.discCount = static_cast<int>(set.size());
    disc.file = fs::path(set.front()).filename().string();
    disc.label = first->label;
    disc.sizeText = SizeTextOf(*first->rootFilesSize);
    return disc;
}

} // namespace rivo
