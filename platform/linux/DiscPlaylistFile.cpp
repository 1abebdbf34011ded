// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiscPlaylistFile.h"

#include "base/AsciiText.h"
#include "core/DiscSet.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace rivo {

namespace fs = std::filesystem;

namespace {

// A folder of images holds a few hundred names at most; one with more is
// read no further, and so are more playlists than this.
constexpr std::size_t MostNamesLooked = 4096;
constexpr std::size_t MostPlaylistsRead = 16;

// stat follows links, so a link to a regular file counts as one; a path that stat cannot reach
// does not.
bool IsRegularFile(const std::string& path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// The regular files directly in a folder, sorted so that the caller's choice among playlists does
// not follow the order of the listing. A folder that cannot be opened gives an empty list.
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

} // namespace

bool IsPlaylistName(std::string_view name)
{
    return EndsWithIgnoringAsciiCase(name, ".m3u") || EndsWithIgnoringAsciiCase(name, ".m3u8");
}

std::optional<std::string> DiscPlaylistText(const std::string& path)
{
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<std::uint64_t>(status.st_size) > LargestPlaylist)
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::string text;
    // One byte more than the limit: a file that grew after the size check above fills it and is
    // refused below, not cut short.
    text.resize(LargestPlaylist + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    // A file shorter than the buffer ends the read with eof and fail set, which is expected here;
    // only bad, an input error, refuses it.
    if (text.size() > LargestPlaylist || in.bad())
        return std::nullopt;
    return text;
}

ResultOf<std::vector<std::string>> DiscPlaylistImages(const std::string& path)
{
    using Images = ResultOf<std::vector<std::string>>;
    const std::string named = "\"" + path + "\" is not a playlist of disc images: ";
    const std::optional<std::string> text = DiscPlaylistText(path);
    if (!text)
        return Images::failure(named + "it is no regular file of at most " + std::to_string(LargestPlaylist / 1024) + " KiB.");
    const auto discs = ParseDiscPlaylist(*text);
    if (!discs.ok())
        return Images::failure(named + discs.error + ".");
    const fs::path folder = fs::path(path).parent_path();
    std::vector<std::string> images;
    // All or nothing: the first image that is missing fails the whole playlist. For
    // "games/set.m3u", a line "Disc 1.iso" becomes "games/Disc 1.iso".
    for (const std::string& disc : discs.value) {
        const std::string image = (folder / disc).lexically_normal().string();
        if (!IsRegularFile(image))
            return Images::failure("\"" + path + "\" lists \"" + disc + "\", which is not there. Check the playlist, then try again.");
        images.push_back(image);
    }
    return Images::success(std::move(images));
}

// The first playlist in name order that parses, lists at least two discs and holds this exact file
// name (case included) decides the set. Unlike DiscPlaylistImages, this does not check that the
// listed files exist.
std::vector<std::string> DiscSetOfImage(const std::string& current)
{
    const fs::path image(current);
    const fs::path folder = image.parent_path();
    const std::string name = image.filename().string();
    const std::vector<std::string> names = NamesIn(folder);
    std::size_t read = 0;
    for (const std::string& playlist : names) {
        // ++read runs only for a playlist's name, so other files do not use up the limit.
        if (!IsPlaylistName(playlist) || ++read > MostPlaylistsRead)
            continue;
        const std::optional<std::string> text = DiscPlaylistText((folder / playlist).string());
        // A playlist that could not be read becomes a failed parse, so that the one check below
        // passes over both.
        const auto discs = text ? ParseDiscPlaylist(*text) : ResultOf<std::vector<std::string>>::failure("unread");
        if (discs.ok() && discs.value.size() > 1 &&
            std::find(discs.value.begin(), discs.value.end(), name) != discs.value.end()) {
            std::vector<std::string> set;
            for (const std::string& disc : discs.value)
                set.push_back((folder / disc).lexically_normal().string());
            return set;
        }
    }
    std::vector<std::string> set;
    for (const std::string& disc : DiscSetAround(name, names))
        set.push_back((folder / disc).lexically_normal().string());
    return set;
}

ResultOf<std::string> OtherDiscOfSet(const std::string& current, std::string_view which)
{
    using Disc = ResultOf<std::string>;
    const std::vector<std::string> set = DiscSetOfImage(current);
    if (set.size() < 2)
        return Disc::failure("\"" + current + "\" belongs to no set of discs (a playlist beside it, or images numbered "
                             "as it is).");
    // The set's paths are normalized, so `current` must be too, or "a/./Disc 1.iso" would not
    // match "a/Disc 1.iso". If it is still not found, it counts as the first disc.
    const auto at = std::find(set.begin(), set.end(), fs::path(current).lexically_normal().string());
    const std::size_t own = at == set.end() ? 0 : static_cast<std::size_t>(at - set.begin());
    std::size_t wanted = own;
    if (which == "next") {
        if (own + 1 >= set.size())
            return Disc::failure("Disc " + std::to_string(own + 1) + " is the set's last.");
        wanted = own + 1;
    } else if (which == "previous") {
        // Tested before the subtraction, since `own` is unsigned and 0 - 1 would wrap to a huge
        // index.
        if (own == 0)
            return Disc::failure("Disc 1 is the set's first.");
        wanted = own - 1;
    } else {
        // The whole text must be a number within the set: "2" gives index 1, while "", "2x", "+2"
        // and "0" are refused, as is a number too large for unsigned.
        unsigned number = 0;
        const auto [end, error] = std::from_chars(which.data(), which.data() + which.size(), number);
        if (error != std::errc() || end != which.data() + which.size() || number < 1 || number > set.size())
            return Disc::failure("The set has discs 1 to " + std::to_string(set.size()) + ".");
        wanted = number - 1;
    }
    return Disc::success(set[wanted]);
}

} // namespace rivo
