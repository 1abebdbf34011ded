// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks an audio disc's MusicBrainz and FreeDB ids against the MusicBrainz
// documentation's example table, an enhanced CD's data session, and tables
// that are no disc's.
#include "core/StandardDiscIds.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace rivo;

namespace {

// The documentation's example: six tracks at these absolute offsets (the
// 150-sector lead-in counted), lead-out at 95462.
TrackTable ExampleTable()
{
    TrackTable table;
    for (const std::int32_t offset : {150, 15363, 32314, 46592, 63414, 80489})
        table.starts.push_back(offset - 150);
    table.starts.push_back(95462 - 150);
    table.audio.assign(6, true);
    return table;
}

// FreeDB's id as FreeDB defines it: the digit sums of each
// track's start in seconds, the playing time in seconds, the track count.
std::string FreeDbIdOf(const TrackTable& table)
{
    auto digitSum = [](int n) {
        int sum = 0;
        for (; n > 0; n /= 10)
            sum += n % 10;
        return sum;
    };
    const std::size_t tracks = table.audio.size();
    int n = 0;
    for (std::size_t i = 0; i < tracks; ++i)
        n += digitSum((table.starts[i] + 150) / 75);
    const int seconds = (table.starts[tracks] + 150) / 75 - (table.starts[0] + 150) / 75;
    char id[16];
    std::snprintf(id, sizeof id, "%08x", static_cast<unsigned>((n % 0xff) << 24 | seconds << 8 | static_cast<int>(tracks)));
    return id;
}

} // namespace

TEST(StandardDiscIds, TheDocumentationsExampleTable)
{
    const TrackTable table = ExampleTable();
    const std::optional<StandardDiscIds> ids = StandardIdsOf(table);
    ASSERT_TRUE(ids);
    EXPECT_EQ(ids->musicBrainz, "49HHV7Eb8UKF3aQiNmu1GR8vKTY-");
    EXPECT_EQ(ids->freeDb, FreeDbIdOf(table));
    EXPECT_EQ(MusicBrainzPageOf(*ids), "https://musicbrainz.org/cdtoc/49HHV7Eb8UKF3aQiNmu1GR8vKTY-");

    // The same audio as an enhanced CD: a data session after the gap between sessions.
    TrackTable enhanced = table;
    enhanced.starts.back() = 95312 + 11400;
    enhanced.starts.push_back(95312 + 11400 + 30000);
    enhanced.audio.push_back(false);
    EXPECT_EQ(StandardIdsOf(enhanced), ids);
}

TEST(StandardDiscIds, TablesThatAreNoDiscsGiveNone)
{
    TrackTable dataOnly;
    dataOnly.starts = {0, 1000};
    dataOnly.audio = {false};
    TrackTable falling = ExampleTable();
    falling.starts[3] = falling.starts[2];
    TrackTable tooMany;
    for (int i = 0; i <= 100; ++i)
        tooMany.starts.push_back(i * 1000);
    tooMany.audio.assign(100, true);
    TrackTable lateFirst = ExampleTable();
    lateFirst.firstTrack = 95;
    TrackTable uneven = ExampleTable();
    uneven.starts.pop_back();
    for (const TrackTable& table : {TrackTable{}, dataOnly, falling, tooMany, lateFirst, uneven})
        EXPECT_FALSE(StandardIdsOf(table));
}
