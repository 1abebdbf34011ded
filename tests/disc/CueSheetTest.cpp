// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks where a cue sheet's tracks lie on the disc and in their files
// (one file or many, pregaps held or not, sessions, sector sizes, WAVE
// files), what it keeps of its texts, and where a sheet that makes no disc
// is told to stop being one, bounded whatever its files are.
#include "disc/CueSheet.h"
#include "disc/DiscTracks.h"
#include "disc/MediumSource.h"
#include "support/ImageLayouts.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace rivo;

namespace fs = std::filesystem;

namespace {

// What a test says of a track: its place on the disc and in its file.
struct Placed {
    // All three count disc blocks. start is where INDEX 01 lies, and pregap is the stretch
    // directly before it, whether a file holds it or not.
    std::int64_t start, pregap, length;
    std::string file; // the name in the folder
    // Byte position in the file of the block at start, not of the pregap: INDEX 01 at 00:06:00 is
    // block 450, so 450 * 2352.
    std::int64_t offset;
    int sectorBytes;
    // Defaults to 1 so that only the case with a second session has to name it.
    int session = 1;
    bool operator==(const Placed&) const = default;
};

// GoogleTest prints values through this operator, so a failed comparison shows the places instead
// of raw bytes.
std::ostream& operator<<(std::ostream& out, const Placed& p)
{
    return out << "{" << p.start << ", " << p.pregap << ", " << p.length << ", " << p.file << ", " << p.offset << ", "
               << p.sectorBytes << ", session " << p.session << "}";
}

std::vector<Placed> PlacesOf(const DiscTable& disc)
{
    std::vector<Placed> places;
    // Only the file name is kept, because the folder is a temporary one whose path the expected
    // values cannot know.
    for (const DiscTrack& track : disc.tracks)
        places.push_back({track.start, track.pregap, track.length, fs::path(track.file).filename().string(),
                          track.fileOffset, track.sectorBytes, track.session});
    return places;
}

} // namespace

// Times in the sheets are mm:ss:ff with 75 frames a second, one frame being one block: 00:04:00 is
// 300 and 00:01:25 is 100.
TEST(CueSheet, TracksLieWhereTheDiscHoldsThem)
{
    TempDir dir;
    dir.write("one.bin", AudioFrames(1000));
    dir.write("mixed.bin", std::string(100 * 2048, 'd') + AudioFrames(200));
    dir.write("a.bin", AudioFrames(300));
    dir.write("b.bin", AudioFrames(400));
    dir.write("Sub Folder/c.bin", AudioFrames(50));
    // The data begins after the 12-byte RIFF header, 8 + 16 bytes of "fmt ", 8 + 2 of LIST and the
    // 8-byte data header, at byte 54. The data size is little-endian 0x000396C0 = 235200, which is
    // 100 * 2352. Sizes are built with an explicit length because they contain NUL bytes.
    dir.write("song.wav", "RIFF" + std::string(4, '\0') + "WAVEfmt " + std::string("\x10\0\0\0", 4) + std::string(16, '\0') +
                              "LIST" + std::string("\x02\0\0\0", 4) + "xy" + "data" + std::string("\xc0\x96\x03\0", 4) +
                              AudioFrames(100));
    struct Case {
        std::string what;
        std::string sheet;
        // In the two-session case track 2 starts at 300 + 11400 = 11700, and its pregap of 150 is
        // part of that gap, not added to it. In the PREGAP 00:03:00 case, 150 of the 225 blocks
        // fall before block 0, so 75 remain and the track starts at 75.
        std::vector<Placed> tracks;
        // The block after the last track, so it equals that track's start plus its length.
        std::int64_t leadOut;
    };
    // In the first case track 1 runs from 0 to 300 in the file and gains 10 blocks of postgap, so
    // its length is 310. Track 2 follows with 5 blocks of PREGAP that no file holds and 150 held
    // between INDEX 00 and INDEX 01, which puts its start at 465. The file's remaining 1000 - 450
    // = 550 blocks end the disc at 1015.
    const std::vector<Case> cases = {
        {"one file, pregaps held and not, a postgap",
         "FILE \"one.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n    POSTGAP 00:00:10\n"
         "  TRACK 02 AUDIO\n    PREGAP 00:00:05\n    INDEX 00 00:04:00\n    INDEX 01 00:06:00\n    INDEX 02 00:07:00\n",
         {{0, 0, 310, "one.bin", 0, 2352}, {310 + 5 + 150, 155, 550, "one.bin", 450 * 2352, 2352}},
         1015},
        {"sectors of two sizes in one file",
         "FILE \"mixed.bin\" BINARY\n  TRACK 01 MODE1/2048\n    INDEX 01 00:00:00\n  TRACK 02 AUDIO\n    INDEX 01 00:01:25\n",
         {{0, 0, 100, "mixed.bin", 0, 2048}, {100, 0, 200, "mixed.bin", 100 * 2048, 2352}},
         300},
        {"INDEX 00 in the file before, names in folders and with backslashes",
         "FILE \"a.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n  TRACK 02 AUDIO\n    INDEX 00 00:03:00\n"
         "FILE \"b.bin\" BINARY\n    INDEX 01 00:00:00\nFILE \"Sub Folder\\c.bin\" BINARY\n  TRACK 03 AUDIO\n    INDEX 01 00:00:00\n",
         {{0, 0, 225, "a.bin", 0, 2352}, {300, 75, 400, "b.bin", 0, 2352}, {700, 0, 50, "c.bin", 0, 2352}},
         750},
        {"a second session after the gap between sessions",
         "REM SESSION 01\nFILE \"a.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\nREM SESSION 02\n"
         "FILE \"b.bin\" BINARY\n  TRACK 02 MODE1/2352\n    INDEX 01 00:00:00\n",
         {{0, 0, 300, "a.bin", 0, 2352}, {300 + 11400, 150, 400, "b.bin", 0, 2352, 2}},
         300 + 11400 + 400},
        {"a first track's PREGAP before block 0 up to 2 s",
         "FILE \"a.bin\" BINARY\n  TRACK 01 AUDIO\n    PREGAP 00:03:00\n    INDEX 01 00:00:00\n",
         {{75, 75, 300, "a.bin", 0, 2352}},
         375},
        {"a WAVE file's data chunk",
         "FILE song.wav WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n",
         {{0, 0, 100, "song.wav", 12 + 24 + 10 + 8, 2352}},
         100},
    };
    for (const Case& c : cases) {
        const DiscTableRead read = ReadCueSheet(c.sheet, dir.str());
        // Must stop the test here, since the next lines dereference the table.
        ASSERT_TRUE(read.table) << c.what << ": " << read.problem;
        EXPECT_EQ(PlacesOf(*read.table), c.tracks) << c.what;
        EXPECT_EQ(read.table->leadOut, c.leadOut) << c.what;
    }
}

TEST(CueSheet, KeepsTheDiscsTextsAndLetsTheRestBe)
{
    TempDir dir;
    dir.write("one.bin", AudioFrames(300));
    // One sheet mixes a UTF-8 byte order mark, CRLF line ends, a keyword in lower case and an
    // unquoted text with trailing blanks. GENRE, SONGWRITER and CDTEXTFILE are passed over; x.cdt
    // does not even exist in the folder, and the sheet still reads.
    const DiscTableRead read = ReadCueSheet("\xEF\xBB\xBFREM GENRE Rock\r\nCATALOG 1234567890123\r\nPERFORMER \"The Band\"\r\n"
                                            "title Plain Words  \r\nSONGWRITER x\r\nCDTEXTFILE \"x.cdt\"\r\n"
                                            "FILE \"one.bin\" BINARY\r\n  TRACK 01 AUDIO\r\n    FLAGS DCP PRE\r\n"
                                            "    TITLE \"First \\\"one\\\"\"\r\n    ISRC ZZ0000000001\r\n    INDEX 01 00:00:00\r\n",
                                            dir.str());
    ASSERT_TRUE(read.table) << read.problem;
    EXPECT_EQ(read.table->catalog, "1234567890123");
    EXPECT_EQ(read.table->performer, "The Band");
    // A TITLE ahead of the first TRACK belongs to the disc, one after it to that track.
    EXPECT_EQ(read.table->title, "Plain Words");
    EXPECT_EQ(read.table->tracks[0].title, "First \"one\"");
    EXPECT_EQ(read.table->tracks[0].isrc, "ZZ0000000001");
}

TEST(CueSheet, ASheetThatMakesNoDiscIsToldWhereItStops)
{
    TempDir dir;
    dir.write("disc.bin", AudioFrames(100));
    // Opening a FIFO for reading normally waits for a writer, so a reader that opened it without
    // checking the file type could hang this test.
    ASSERT_EQ(mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
    const std::string track = "  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n";
    std::string hundred = "FILE \"disc.bin\" BINARY\n";
    for (int i = 1; i <= 100; ++i)
        hundred += "  TRACK " + std::to_string(i) + " AUDIO\n    INDEX 01 " + Msf(i - 1) + "\n";
    struct Case {
        std::string sheet;
        std::string where;
    };
    // The limits are tested against a file of 100 blocks: 00:02:00 is block 150 and lies past its
    // end, while 00:01:80 fails earlier, as frames run only from 0 to 74.
    const std::vector<Case> cases = {
        {"", "its end, without a track"},
        {"FILE \"gone.bin\" BINARY\n" + track, "line 1 (FILE): \"gone.bin\" is missing"},
        {"FILE \"fifo\" BINARY\n" + track, "line 1 (FILE): \"fifo\" is no regular file"},
        {"FILE \"/dev/zero\" BINARY\n" + track, "line 1 (FILE): \"/dev/zero\" is no regular file"},
        {"FILE \"disc.bin\" AIFF\n" + track, "line 1 (FILE): only BINARY, MOTOROLA and WAVE files are read, not AIFF"},
        {"FILE \"disc.bin\" WAVE\n" + track, "line 1 (FILE): \"disc.bin\" is no WAVE file"},
        {track + "FILE \"disc.bin\" BINARY\n", "line 1 (TRACK): a TRACK comes after a FILE"},
        {"FILE \"disc.bin\" BINARY\n  TRACK 01 CDG\n", "line 2 (TRACK): a track is AUDIO, MODE1/2048, MODE1/2352, MODE2/2336 or MODE2/2352"},
        {"FILE \"disc.bin\" BINARY\n  TRACK 01 AUDIO\n  TRACK 02 AUDIO\n", "line 3 (TRACK): the track before has no INDEX"},
        {"FILE \"disc.bin\" BINARY\n" + track + "  TRACK 02 AUDIO\n    INDEX 01 00:01:80\n",
         "line 5 (INDEX): an INDEX is a number from 0 to 99 and a time mm:ss:ff"},
        {"FILE \"disc.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:50\n  TRACK 02 AUDIO\n    INDEX 01 00:00:10\n",
         "line 5 (INDEX): the index lies before the one ahead of it"},
        {"FILE \"disc.bin\" BINARY\n" + track + "  TRACK 02 AUDIO\n    INDEX 01 00:02:00\n",
         "line 5 (INDEX): the index lies past its file's end"},
        {"FILE \"disc.bin\" BINARY\n" + track + "  TRACK 03 AUDIO\n    INDEX 01 00:01:00\n",
         "line 4 (TRACK): track numbers run from 1 to 99, each the next"},
        {"FILE \"disc.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 02 00:00:00\n",
         "line 3 (INDEX): a track's indexes are 00 or 01 first, then each the next"},
        {"FILE \"disc.bin\" BINARY\n" + track + "    PREGAP 00:02:00\n", "line 4 (PREGAP): a PREGAP comes before the track's INDEX 01"},
        {"FILE \"disc.bin\" BINARY\n" + track + "  GAP 00:02:00\n", "line 4 (GAP): no cue sheet keyword"},
        {hundred, "line 200 (TRACK): a disc holds at most 99 tracks"},
    };
    for (const Case& c : cases) {
        const DiscTableRead read = ReadCueSheet(c.sheet, dir.str());
        EXPECT_FALSE(read.table) << c.where;
        // The problem is compared whole, so line number, keyword and wording are all fixed by this
        // test.
        EXPECT_EQ(read.problem, c.where);
    }
}

// A sheet whose file is 4 GiB of nothing is read as the disc it says, its
// volume looked for in two blocks; a sheet of more than 1 MiB is not read.
TEST(CueSheet, FilesOfAnySizeAreReadOnlyWhereTheDiscIsLookedAt)
{
    TempDir dir;
    // Resizing gives the length without writing the bytes. The 4 is widened before the shift,
    // because 4 << 30 does not fit a 32-bit int.
    fs::resize_file(dir.write("huge.bin", ""), std::uintmax_t(4) << 30);
    const fs::path sheet = dir.write("huge.cue", "FILE \"huge.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n");
    const DiscTableRead read = ReadDiscTable(sheet.string());
    ASSERT_TRUE(read.table) << read.problem;
    // Rounds up, so a partial last sector counts as a block: 4294967296 / 2352 is 1826091 with
    // 1264 bytes over, which gives 1826092.
    EXPECT_EQ(read.table->leadOut, ((std::int64_t(4) << 30) + 2351) / 2352);
    // The file reads as zeros everywhere, so the track itself is sound but has no volume
    // descriptor to find.
    EXPECT_EQ(DataTrackProblem(sheet.string()), "track 1 holds no ISO 9660 volume");

    // One byte over the limit, and nothing but blanks, so size is the reason given before the
    // content is.
    const fs::path big = dir.write("big.cue", std::string((1 << 20) + 1, ' '));
    EXPECT_EQ(ReadDiscTable(big.string()).problem, "it is larger than 1 MiB or cannot be read");
    EXPECT_EQ(UnreadableImageSentence(big.string(), "it is larger than 1 MiB or cannot be read"),
              "\"" + big.string() + "\" is not a readable disc image: it is larger than 1 MiB or cannot be read");
}
