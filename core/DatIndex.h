// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/DatFile.h"
#include "core/Sha1.h"
#include "core/services/CdAudioDevice.h"
#include "core/services/ListedDiscs.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rivo {

// What matching a disc needs of the dat files read: each listed file by its
// size and SHA-1, each entry's title and list, its track files' count and
// summed size. A cue sheet listed beside the track files counts as none of
// them.
class DatIndex {
public:
    void add(const DatList& list);
    [[nodiscard]] bool empty() const { return entries_.empty(); }
    [[nodiscard]] std::size_t entryCount() const { return entries_.size(); }

    // Whether some list holds a track file of this size: nothing else is hashed.
    [[nodiscard]] bool listsSize(std::int64_t size) const;
    // The entries holding a track file of this size and SHA-1, in the order read.
    [[nodiscard]] std::vector<std::uint32_t> entriesWith(std::int64_t size, const Sha1Digest& sha1) const;
    [[nodiscard]] std::size_t trackFilesOf(std::uint32_t entry) const { return entries_[entry].trackFiles; }
    [[nodiscard]] ListedTitle titleOf(std::uint32_t entry) const;
    // Where an entry is a set of discs, its files named "... (Disc 2) ...":
    // the disc of the set this file is on; 0 for an entry of one disc.
    [[nodiscard]] int discOfSet(std::uint32_t entry, std::int64_t size, const Sha1Digest& sha1) const;
    // The first entry whose track files are as many as the table's tracks,
    // together as long as the disc (2352 bytes a sector), each file ending
    // where its track may: after its track's start and at the latest where
    // the next track's start (a track's file holds the pregap before it).
    [[nodiscard]] std::optional<ListedTitle> audioDisc(const TrackTable& table) const;

private:
    struct File {
        std::int64_t size;
        Sha1Digest sha1;
        std::uint32_t entry;
        int disc = 0;   // "(Disc N)" in its name
    };
    struct Entry {
        std::string title;
        std::uint32_t list = 0;
        std::uint32_t trackFiles = 0;
        std::int64_t trackBytes = 0;
        std::uint32_t firstSize = 0;   // its track files' sizes in trackSizes_, in the list's order
    };
    void sortFiles() const;

    mutable std::vector<File> files_;
    mutable bool sorted_ = true;
    std::vector<Entry> entries_;
    std::vector<std::int64_t> trackSizes_;
    std::vector<std::string> lists_;   // how the note names each list
};

// How the note names a list: "redump.org's list \"IBM - Personal
// Computer\"", or "the list \"...\"" without a source.
[[nodiscard]] std::string ListNamed(const DatList& list);

// A track file of the disc: its size, and its SHA-1 when asked (nullopt
// when it could not be read, or the search was stopped).
struct DiscTrackFile {
    std::int64_t size = 0;
    std::function<std::optional<Sha1Digest>()> sha1;
};

// The entry whose track files are the disc's: every file's size is looked
// up before any is hashed, and no file is hashed unless every size is
// listed; then each file's SHA-1 must be one of the same entry's files. An
// entry with as many track files as the disc wins over one with more. Where
// the entry is a set whose title does not name the disc, "(Disc N)" is
// added to it.
[[nodiscard]] std::optional<ListedTitle> MatchTrackFiles(const DatIndex& index, const std::vector<DiscTrackFile>& files);

} // namespace rivo
