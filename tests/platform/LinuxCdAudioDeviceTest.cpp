// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the track table read through libcdio from cue/bin images: the
// count, packed positions and lengths, the choice of drive and failures.
#include "core/StandardDiscIds.h"
#include "core/database/DiscIdentity.h"
#include "support/DiscFixtures.h"
#include "platform/linux/LinuxCdAudioDevice.h"

#include <gtest/gtest.h>

using namespace rivo;

namespace fs = std::filesystem;

namespace {

// 4 minutes of audio: tracks at 00:00:00, 01:02:10 (with a 2-second pregap)
// and 02:30:74, lead-out at 04:00:00.
fs::path MakeThreeTrackCue(const fs::path& folder)
{
    // 18000 frames are 4 minutes at 75 frames a second. 4660 is 62 seconds times 75 plus 10, and
    // 11324 is 150 seconds times 75 plus 74. The second number of a pair is the pregap, so 150
    // frames make the 2 seconds before track 2.
    return MakeAudioCue(folder, "album", 18000, {{0, 0}, {4660, 150}, {11324, 0}});
}

} // namespace

// Positions come back two seconds later than the cue sheet's own times, because a disc's absolute
// time counts the 150 frames before track 1: 01:02:10 in the sheet is read as 01:04:10.
TEST(LinuxCdAudioDevice, ReadsPackedPositionsAndLengthsFromACueSheet)
{
    TempDir dir;
    DriveTable drives;
    drives.add({'D', "", MakeThreeTrackCue(dir.path()).string()});
    LinuxCdAudioDevice device(drives);

    ASSERT_TRUE(device.open());
    ASSERT_EQ(device.trackCount(), 3);
    // Absolute starts 00:02:00, 01:04:10, 02:32:74 packed m | s << 8 | f << 16.
    EXPECT_EQ(device.trackPosition(1), 0 | 2 << 8 | 0 << 16);
    EXPECT_EQ(device.trackPosition(2), 1 | 4 << 8 | 10 << 16);
    EXPECT_EQ(device.trackPosition(3), 2 | 32 << 8 | 74 << 16);
    // 4660 frames = 01:02:10; 6664 = 01:28:64; the last 6676 - 1 = 01:29:00.
    EXPECT_EQ(device.trackLength(1), 1 | 2 << 8 | 10 << 16);
    // Track 2 runs up to the start of track 3, so its length is 11324 - 4660 = 6664 frames.
    EXPECT_EQ(device.trackLength(2), 1 | 28 << 8 | 64 << 16);
    EXPECT_EQ(device.trackLength(3), 1 | 29 << 8 | 0 << 16);
    // Track numbers start at 1. A number outside the table gives 0 rather than an error, on both
    // sides of the range.
    EXPECT_EQ(device.trackPosition(0), 0);
    EXPECT_EQ(device.trackPosition(4), 0);
    EXPECT_EQ(device.trackLength(4), 0);

    // An image cannot play; that is only a failed call.
    EXPECT_FALSE(device.play());
    device.close();
    EXPECT_EQ(device.trackCount(), 0);

    // The device was closed just above and had no tracks left, so a number other than 0 shows that
    // this call opens the device for itself.
    EXPECT_EQ(ReadAudioDiscNumber(device), 10379529);
    device.close();
}

TEST(LinuxCdAudioDevice, ACueOfTheMusicBrainzExampleTableGivesItsIds)
{
    TempDir dir;
    DriveTable drives;
    drives.add({'D', "", MakeAudioCue(dir.path(), "example", 95312,
                                      {{0, 0}, {15213, 0}, {32164, 0}, {46442, 0}, {63264, 0}, {80339, 0}})
                             .string()});
    LinuxCdAudioDevice device(drives);
    EXPECT_EQ(device.trackTable(), TrackTable{}) << "nothing open";
    ASSERT_TRUE(device.open());
    const TrackTable table = device.trackTable();
    // These starts count from 0, without the two seconds that trackPosition adds. The lead-out
    // stands last, so six tracks give seven values.
    EXPECT_EQ(table.starts, (std::vector<std::int32_t>{0, 15213, 32164, 46442, 63264, 80339, 95312}));
    const std::optional<StandardDiscIds> ids = StandardIdsOf(table);
    ASSERT_TRUE(ids);
    EXPECT_EQ(ids->musicBrainz, "49HHV7Eb8UKF3aQiNmu1GR8vKTY-");
}

// C is a plain folder and D's image does not exist, so both must be passed over. E holds three
// tracks and F one, so the track count alone tells which drive was opened.
TEST(LinuxCdAudioDevice, OpensTheFirstDriveHoldingADisc)
{
    TempDir dir;
    fs::create_directories(dir.path() / "folder");
    const fs::path one = MakeAudioCue(dir.path() / "one", "single", 7500, {{0, 0}});
    const fs::path three = MakeThreeTrackCue(dir.path() / "three");
    DriveTable drives;
    drives.add({'C', (dir.path() / "folder").string(), ""});
    drives.add({'D', "", (dir.path() / "moved-away.cue").string()});
    drives.add({'E', "", (dir.path() / "three" / "album.bin").string()});
    drives.add({'F', "", one.string()});
    LinuxCdAudioDevice device(drives);

    // E's medium is named by its .bin; libcdio finds the cue sheet beside it.
    ASSERT_TRUE(device.open());
    EXPECT_EQ(device.trackCount(), 3);
}

TEST(LinuxCdAudioDevice, ADataImageIsOneDataTrack)
{
    TempDir dir;
    dir.write("disc/FILE.TXT", "data");
    const fs::path image = MakeIsoImage(dir.path() / "disc", "DATA", dir.path() / "data.iso");
    DriveTable drives;
    drives.add({'D', "", image.string()});
    LinuxCdAudioDevice device(drives);

    ASSERT_TRUE(device.open());
    ASSERT_EQ(device.trackCount(), 1);
    EXPECT_EQ(device.trackPosition(1), 0 | 2 << 8);
    // An ISO image has 2048 bytes to a sector and one sector to a frame. One frame is taken off,
    // as for the last track of an audio disc.
    const auto frames = static_cast<std::int32_t>(fs::file_size(image) / 2048 - 1);
    // 4500 is 60 seconds of 75 frames. The length is packed like a position, with minutes lowest,
    // then seconds, then frames.
    EXPECT_EQ(device.trackLength(1), frames / 4500 | (frames / 75 % 60) << 8 | (frames % 75) << 16);
    EXPECT_FALSE(device.play());
}

// Each case fails in its own way: text that is no cue sheet, a sheet whose .bin is missing, bytes
// without a sheet, an empty image, and a folder in place of a medium. All must end as a device
// without tracks, not as a crash.
TEST(LinuxCdAudioDevice, NothingReadableGivesNoTracks)
{
    TempDir dir;
    dir.write("garbage.cue", "this is\nnot a cue sheet at all\n\x01\x02\x03");
    dir.write("orphan.cue", "FILE \"missing.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
    dir.write("noise.bin", std::string(5000, '\x7f'));
    dir.write("empty.nrg", "");
    fs::create_directories(dir.path() / "folder");

    const std::vector<Drive> cases = {
        {'D', "", (dir.path() / "garbage.cue").string()},
        {'D', "", (dir.path() / "orphan.cue").string()},
        {'D', "", (dir.path() / "noise.bin").string()},
        {'D', "", (dir.path() / "empty.nrg").string()},
        {'D', (dir.path() / "folder").string(), ""},
    };
    for (const Drive& drive : cases) {
        DriveTable drives;
        drives.add(drive);
        LinuxCdAudioDevice device(drives);
        EXPECT_FALSE(device.open()) << drive.mediumSource;
        EXPECT_EQ(device.trackCount(), 0);
        EXPECT_EQ(device.trackPosition(1), 0);
        EXPECT_FALSE(device.play());
        EXPECT_EQ(ReadAudioDiscNumber(device), 0);
    }
    // With no drives at all there is nothing to try, and open must still return false.
    DriveTable none;
    LinuxCdAudioDevice device(none);
    EXPECT_FALSE(device.open());
    EXPECT_EQ(ReadAudioDiscNumber(device), 0);
}
