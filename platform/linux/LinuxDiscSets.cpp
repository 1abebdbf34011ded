// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinuxDiscSets.h"

#include "base/AsciiText.h"
#include "core/DiscSet.h"
#include "core/database/DiscIdentity.h"
#include "disc/MediumSource.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace rivo {

namespace fs = std::filesystem;

namespace {

// A folder of images holds a few hundred names at most; one with more is
// read no further.
constexpr std::size_t MostNamesLooked = 4096;
constexpr std::size_t MostPlaylistsRead = 16;

std::vector<std::string> NamesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator entry(folder, ec), end; !ec && entry != end && names.size() < MostNamesLooked;
         entry.increment(ec)) {
        if (entry->is_regular_file(ec))
            names.push_back(entry->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A playlist's text, when it is a regular file no larger than a playlist
// of discs can be.
std::optional<std::string> PlaylistText(const fs::path& path)
{
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<std::uint64_t>(status.st_size) > LargestPlaylist)
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof())
        return std::nullopt;
    return text;
}

// The set a playlist in the folder makes of the image, as file names
// relative to the folder; empty when no playlist lists it.
std::vector<std::string> PlaylistSetOf(const fs::path& folder, const std::string& image, const std::vector<std::string>& names)
{
    std::size_t read = 0;
    for (const std::string& name : names) {
        if (!EndsWithIgnoringAsciiCase(name, ".m3u") && !EndsWithIgnoringAsciiCase(name, ".m3u8"))
            continue;
        if (++read > MostPlaylistsRead)
            break;
        const std::optional<std::string> text = PlaylistText(folder / name);
        if (!text)
            continue;
        const auto discs = ParseDiscPlaylist(*text);
        if (discs.ok() && discs.value.size() > 1 && std::find(discs.value.begin(), discs.value.end(), image) != discs.value.end())
            return discs.value;
    }
    return {};
}

} // namespace

std::optional<DiscSets::FirstDisc> LinuxDiscSets::firstDiscOf(char letter)
{
    const std::optional<Drive> drive = drives_.drive(letter);
    if (!drive || drive->mediumSource.empty() || ClassifyMedium(drive->mediumSource) != MediumKind::DiscImage)
        return std::nullopt;
    const fs::path image(drive->mediumSource);
    const fs::path folder = image.parent_path();
    const std::string name = image.filename().string();
    const std::vector<std::string> names = NamesIn(folder);

    std::vector<std::string> set = PlaylistSetOf(folder, name, names);
    if (set.empty())
        set = DiscSetAround(name, names);
    const auto own = std::find(set.begin(), set.end(), name);
    if (set.size() < 2 || own == set.end() || own == set.begin())
        return std::nullopt;

    const std::optional<IsoVolume> first = ReadIsoVolume((folder / set.front()).string(), IsoListing::SizesOnly);
    if (!first || !first->rootFilesSize)
        return std::nullopt;
    FirstDisc disc;
    disc.discNumber = static_cast<int>(own - set.begin()) + 1;
    disc.discCount = static_cast<int>(set.size());
    disc.file = set.front();
    disc.label = first->label;
    disc.sizeText = SizeTextOf(*first->rootFilesSize);
    return disc;
}

} // namespace rivo
