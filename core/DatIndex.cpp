// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DatIndex.h"

#include "base/AsciiText.h"

#include <algorithm>
#include <tuple>

namespace rivo {

namespace {

// Finds the listed title of a disc, either by the sizes and SHA-1 digests of its track files or by
// an audio disc's track table. add spreads each list over shared arrays: entries_ for the games,
// files_ for lookups by size and digest, trackSizes_ for the sizes in listed order. Lookups in
// files_ call sortFiles first, because add only appends. MatchTrackFiles combines these lookups,
// while audioDisc walks the entries and compares sizes alone.
constexpr std::int64_t RawSectorSize = 2352;

bool IsCueSheet(const std::string& name)
{
    return EndsWithIgnoringAsciiCase(name, ".cue");
}

// N of "(Disc N" in a file's name, 1 to 99; 0 without.
int DiscNumberIn(const std::string& name)
{
    const std::size_t at = name.find("(Disc ");
    if (at == std::string::npos)
        return 0;
    int number = 0;
    std::size_t i = at + 6;
    // Takes at most two digits, which a ")" or a blank must follow: "(Disc 2)" gives 2 and "(Disc
    // 12 of 14)" gives 12, but "(Disc 123)" stops before the 3 and gives 0.
    for (; i < name.size() && i < at + 8 && name[i] >= '0' && name[i] <= '9'; ++i)
        number = number * 10 + (name[i] - '0');
    return i > at + 6 && i < name.size() && (name[i] == ')' || name[i] == ' ') ? number : 0;
}

} // namespace

std::string ListNamed(const DatList& list)
{
    const std::string name = "\"" + (list.name.empty() ? std::string("unnamed") : list.name) + "\"";
    return list.source.empty() ? "the list " + name : list.source + "'s list " + name;
}

void DatIndex::add(const DatList& list)
{
    const auto listNumber = static_cast<std::uint32_t>(lists_.size());
    lists_.push_back(ListNamed(list));
    for (const DatGame& game : list.games) {
        Entry entry;
        entry.title = game.title;
        entry.list = listNumber;
        // The entry's sizes stand together in trackSizes_ from here on, in listed order, which
        // audioDisc relies on.
        entry.firstSize = static_cast<std::uint32_t>(trackSizes_.size());
        const auto number = static_cast<std::uint32_t>(entries_.size());
        for (const DatRom& rom : game.roms) {
            if (IsCueSheet(rom.name) || rom.size < 0)
                continue;
            ++entry.trackFiles;
            entry.trackBytes += rom.size;
            trackSizes_.push_back(rom.size);
            // A file without a digest still counts for audioDisc, but no lookup in files_ finds
            // it.
            if (rom.sha1)
                files_.push_back({rom.size, *rom.sha1, number, DiscNumberIn(rom.name)});
        }
        entries_.push_back(std::move(entry));
    }
    sorted_ = false;
}

void DatIndex::sortFiles() const
{
    if (sorted_)
        return;
    // The stable sort keeps files of equal size and digest in the order they were added, so
    // entriesWith names the earliest added entry first. This reorders files_ under a const method,
    // so the first lookup after an add must not run beside another.
    std::stable_sort(files_.begin(), files_.end(), [](const File& a, const File& b) {
        return std::tie(a.size, a.sha1) < std::tie(b.size, b.sha1);
    });
    sorted_ = true;
}

bool DatIndex::listsSize(std::int64_t size) const
{
    sortFiles();
    const auto at = std::lower_bound(files_.begin(), files_.end(), size,
                                     [](const File& file, std::int64_t wanted) { return file.size < wanted; });
    return at != files_.end() && at->size == size;
}

std::vector<std::uint32_t> DatIndex::entriesWith(std::int64_t size, const Sha1Digest& sha1) const
{
    sortFiles();
    const auto [first, last] = std::equal_range(files_.begin(), files_.end(), File {size, sha1, 0, 0},
                                                [](const File& a, const File& b) {
                                                    return std::tie(a.size, a.sha1) < std::tie(b.size, b.sha1);
                                                });
    std::vector<std::uint32_t> entries;
    for (auto file = first; file != last; ++file)
        entries.push_back(file->entry);
    return entries;
}

ListedTitle DatIndex::titleOf(std::uint32_t entry) const
{
    return {entries_[entry].title, lists_[entries_[entry].list]};
}

int DatIndex::discOfSet(std::uint32_t entry, std::int64_t size, const Sha1Digest& sha1) const
{
    sortFiles();
    for (auto file = std::lower_bound(files_.begin(), files_.end(), File {size, sha1, 0, 0},
                                      [](const File& a, const File& b) {
                                          return std::tie(a.size, a.sha1) < std::tie(b.size, b.sha1);
                                      });
         file != files_.end() && file->size == size && file->sha1 == sha1; ++file)
        if (file->entry == entry)
            return file->disc;
    return 0;
}

std::optional<ListedTitle> DatIndex::audioDisc(const TrackTable& table) const
{
    if (table.audio.empty() || table.starts.size() != table.audio.size() + 1 || table.starts.back() <= 0)
        return std::nullopt;
    const std::int64_t bytes = std::int64_t(table.starts.back()) * RawSectorSize;
    for (std::uint32_t entry = 0; entry < entries_.size(); ++entry) {
        const Entry& listed = entries_[entry];
        if (listed.trackFiles != table.audio.size() || listed.trackBytes != bytes)
            continue;
        bool fits = true;
        std::int64_t end = 0;   // where the files so far end, in sectors
        // Each file but the last must end after its track's start and no later than the next
        // track's. With starts 0, 100 and 250, files of 90 and 160 sectors fit, while 110 and 140
        // do not, since 110 is past 100. The last needs no test, as the total already equals the
        // disc's 588000 bytes.
        for (std::size_t track = 0; fits && track + 1 < listed.trackFiles; ++track) {
            const std::int64_t size = trackSizes_[listed.firstSize + track];
            fits = size % RawSectorSize == 0;
            end += size / RawSectorSize;
            fits = fits && end > table.starts[track] && end <= table.starts[track + 1];
        }
        if (fits)
            return titleOf(entry);
    }
    return std::nullopt;
}

std::optional<ListedTitle> MatchTrackFiles(const DatIndex& index, const std::vector<DiscTrackFile>& files)
{
    if (files.empty())
        return std::nullopt;
    // One size that is in no list settles the matter before sha1() is called for any file.
    for (const DiscTrackFile& file : files)
        if (!index.listsSize(file.size))
            return std::nullopt;
    std::vector<std::uint32_t> candidates;
    Sha1Digest firstSha1 {};
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::optional<Sha1Digest> sha1 = files[i].sha1();
        if (!sha1)
            return std::nullopt;
        if (i == 0)
            firstSha1 = *sha1;
        std::vector<std::uint32_t> holding = index.entriesWith(files[i].size, *sha1);
        if (i == 0) {
            candidates = std::move(holding);
        } else {
            // Only entries that hold every file so far stay: with 3, 7 and 9 from the first file
            // and 7 and 9 from the second, 7 and 9 are left, still in order.
            std::erase_if(candidates, [&](std::uint32_t entry) {
                return std::find(holding.begin(), holding.end(), entry) == holding.end();
            });
        }
        if (candidates.empty())
            return std::nullopt;
    }
    // An entry may list more files than the disc has, such as those of a whole set, so one with
    // just as many is preferred; failing that, the first candidate is taken.
    const auto exact = std::find_if(candidates.begin(), candidates.end(),
                                    [&](std::uint32_t entry) { return index.trackFilesOf(entry) == files.size(); });
    const std::uint32_t entry = exact != candidates.end() ? *exact : candidates.front();
    ListedTitle title = index.titleOf(entry);
    // The number comes from the name listed for the disc's first file: for disc 2, the title
    // "Game" becomes "Game (Disc 2)", and one that already says "Disc 2" stays as it is.
    if (const int disc = index.discOfSet(entry, files.front().size, firstSha1);
        disc > 0 && title.title.find("Disc " + std::to_string(disc)) == std::string::npos)
        title.title += " (Disc " + std::to_string(disc) + ")";
    return title;
}

} // namespace rivo
