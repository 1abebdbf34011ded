// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks how a disc is found in the lists read: track files by size, then
// SHA-1, nothing hashed whose size no list holds; audio discs by their table.
#include "core/DatIndex.h"

#include <gtest/gtest.h>

using namespace rivo;

namespace {

DatList List(std::vector<DatGame> games)
{
    return {"IBM - Personal Computer", "redump.org", std::move(games)};
}

// The size is stated, not measured: Rom("b.bin", 100, "one") is listed with 100 bytes and the
// SHA-1 of three. Sizes and hashes can so be made to agree or differ independently.
DatRom Rom(std::string name, std::int64_t size, std::string_view bytes)
{
    return {std::move(name), size, Sha1Of(bytes)};
}

// A track file whose hashing is counted.
DiscTrackFile Track(std::int64_t size, std::string bytes, int& hashed)
{
    // The function owns its bytes but refers to the caller's counter, which must outlive the track
    // file. Nothing is counted until the index asks for the hash.
    return {size, [bytes = std::move(bytes), &hashed]() -> std::optional<Sha1Digest> {
                ++hashed;
                return Sha1Of(bytes);
            }};
}

} // namespace

TEST(DatIndex, TrackFilesBySizeThenSha1)
{
    DatIndex index;
    // All three entries hold the file of 100 bytes with the hash of "one", so that file alone
    // cannot decide between them.
    index.add(List({
        {"Two Tracks (Europe)", {Rom("a.cue", 90, "cue"), Rom("a (Track 1).bin", 100, "one"), Rom("a (Track 2).bin", 200, "two")}},
        {"One Track (USA)", {Rom("b.bin", 100, "one")}},
        {"Same Track, Longer Set", {Rom("c (Track 1).bin", 100, "one"), Rom("c (Track 2).bin", 300, "three")}},
    }));
    // With no source, the list is described by its name alone: "the list" instead of "redump.org's
    // list".
    DatList other = List({{"Demo (Japan) (Disc 2)", {Rom("d.bin", 400, "four")}}});
    other.source.clear();
    other.name = "Sony - PlayStation";
    index.add(other);
    int hashed = 0;

    EXPECT_EQ(MatchTrackFiles(index, {Track(100, "one", hashed), Track(200, "two", hashed)}),
              (ListedTitle{"Two Tracks (Europe)", "redump.org's list \"IBM - Personal Computer\""}));
    EXPECT_EQ(MatchTrackFiles(index, {Track(100, "one", hashed)}),
              (ListedTitle{"One Track (USA)", "redump.org's list \"IBM - Personal Computer\""}))
        << "the entry with as many track files wins";
    EXPECT_EQ(MatchTrackFiles(index, {Track(400, "four", hashed)}),
              (ListedTitle{"Demo (Japan) (Disc 2)", "the list \"Sony - PlayStation\""}));
    // Two, one and one track files were asked about: each was hashed once, although "one" is
    // compared with several entries.
    EXPECT_EQ(hashed, 4);

    hashed = 0;
    // The first size is listed, the second is not. The count of zero shows that the sizes of all
    // track files are checked before the first is hashed.
    EXPECT_FALSE(MatchTrackFiles(index, {Track(100, "one", hashed), Track(201, "two", hashed)}));
    EXPECT_EQ(hashed, 0) << "a size no list holds: nothing is hashed";
    EXPECT_FALSE(MatchTrackFiles(index, {Track(100, "onE", hashed)})) << "one changed byte";
    EXPECT_FALSE(MatchTrackFiles(index, {Track(100, "one", hashed), Track(400, "four", hashed)}))
        << "track files of two entries";
    EXPECT_FALSE(MatchTrackFiles(index, {Track(90, "cue", hashed)})) << "a cue sheet is no track file";
    EXPECT_FALSE(MatchTrackFiles(index, {}));
    EXPECT_FALSE(MatchTrackFiles(DatIndex(), {Track(100, "one", hashed)}));
    // The size is listed, so the hash is asked for; getting none means no match.
    EXPECT_FALSE(MatchTrackFiles(index, {{100, [] { return std::optional<Sha1Digest>(); }}})) << "unreadable, or stopped";
}

TEST(DatIndex, ASetNamesTheDiscFound)
{
    DatIndex index;
    // The first entry keeps both discs of a game under one title, so only the file's name tells
    // which disc was found.
    index.add(List({
        {"Big Game (USA)", {Rom("Big Game (USA) (Disc 1).bin", 100, "one"), Rom("Big Game (USA) (Disc 2).bin", 200, "two")}},
        {"Small Game (USA) (Disc 2)", {Rom("Small Game (USA) (Disc 2).bin", 300, "three")}},
    }));
    int hashed = 0;
    // The "(Disc 2)" is taken from the matching file and added to the title. One track file is
    // enough here, though the entry lists two.
    EXPECT_EQ(MatchTrackFiles(index, {Track(200, "two", hashed)})->title, "Big Game (USA) (Disc 2)");
    EXPECT_EQ(MatchTrackFiles(index, {Track(300, "three", hashed)})->title, "Small Game (USA) (Disc 2)")
        << "a title that names its disc already";
}

TEST(DatIndex, AudioDiscsByTheirTable)
{
    DatIndex index;
    // Two tracks of 1000 and 500 sectors: 3,528,000 bytes in all.
    index.add(List({
        {"Three Songs", {Rom("s.cue", 10, "c"), Rom("1.bin", 1000 * 2352, "1"), Rom("2.bin", 300 * 2352, "2"),
                         Rom("3.bin", 200 * 2352, "3")}},
        {"Other Two Songs", {Rom("1.bin", 1100 * 2352, "1"), Rom("2.bin", 400 * 2352, "2")}},
        {"Two Songs", {Rom("s.cue", 10, "c"), Rom("1.bin", 900 * 2352, "1"), Rom("2.bin", 600 * 2352, "2")}},
    }));
    TrackTable table;
    // The last start is the end of the disc, so two tracks have three starts but two audio flags.
    table.starts = {0, 1000, 1500};
    table.audio = {true, true};
    EXPECT_EQ(index.audioDisc(table)->title, "Two Songs")
        << "the second file holds the second track's 100-sector pregap; the other set's first file would end inside it";
    // One sector more makes 3,530,352 bytes, which no set adds up to.
    table.starts.back() = 1501;
    EXPECT_FALSE(index.audioDisc(table));
    EXPECT_FALSE(index.audioDisc(TrackTable{}));
}
