// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks where a cdrdao table's tracks lie on the disc and in their files
// (DATAFILE and FILE with their starts and lengths, SILENCE, ZERO, PREGAP,
// START, each mode's sector size), its texts, and where a table that makes
// no disc is told to stop being one.
#include "disc/TocFile.h"
#include "support/ImageLayouts.h"

#include <gtest/gtest.h>

using namespace rivo;

namespace fs = std::filesystem;

namespace {

// A run of a track's sectors in a form that can be written out in a test: the file is given by
// name instead of by its index in the table, so the temporary folder's path doesn't matter.
struct Piece {
    std::int64_t sectors;
    std::string file; // "" for sectors no file holds
    // In bytes from the file's start, while the length above is in sectors.
    std::int64_t offset;
    bool operator==(const Piece&) const = default;
};

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it has to stay in
// the same namespace as Piece.
std::ostream& operator<<(std::ostream& out, const Piece& p)
{
    return out << "{" << p.sectors << ", " << p.file << ", " << p.offset << "}";
}

// Each track as its start, pregap, sector size and pieces.
struct Laid {
    // The start is the sector after the pregap: a track with a pregap of 10 that follows 40
    // sectors starts at 50.
    std::int64_t start, pregap;
    int sectorBytes;
    std::vector<Piece> pieces;
    bool operator==(const Laid&) const = default;
};

// Prints the pieces through the operator above, so a failed comparison shows the whole layout and
// not raw bytes.
std::ostream& operator<<(std::ostream& out, const Laid& l)
{
    out << "{" << l.start << ", " << l.pregap << ", " << l.sectorBytes << ", [";
    for (const Piece& p : l.pieces)
        out << p;
    return out << "]}";
}

// Turns the read table into values that compare with the expected ones, keeping the order of
// tracks and pieces. A negative file index means that no file holds the sectors and becomes an
// empty name; any other index is looked up in disc.files and cut to its last path component.
std::vector<Laid> LaidOut(const DiscTable& disc)
{
    std::vector<Laid> tracks;
    for (const DiscTrack& track : disc.tracks) {
        Laid laid {track.start, track.pregap, track.sectorBytes, {}};
        for (const TrackPiece& piece : track.pieces)
            laid.pieces.push_back({piece.sectors, piece.file < 0 ? "" : fs::path(disc.files[std::size_t(piece.file)]).filename().string(),
                                   piece.offset});
        tracks.push_back(laid);
    }
    return tracks;
}

} // namespace

TEST(TocFile, TracksLieWhereTheTableSays)
{
    TempDir dir;
    // 100 raw sectors: in the first case one track takes 40 of them, and the next, naming no
    // length, gets the remaining 60 from byte 40 * 2352 on.
    dir.write("data.bin", std::string(100 * 2352, 'd'));
    dir.write("audio.bin", AudioFrames(1000));
    struct Case {
        std::string what;
        std::string table;
        // The pieces hold only what follows START; sectors before it count in the pregap alone.
        std::vector<Laid> tracks;
    };
    // In the third case the second track holds 5 sectors of silence and 100 of audio from sector
    // 76 (00:01:01), its length given as 100 * 588 samples. START at 30 takes the silence and 25
    // audio sectors, so 75 remain from sector 76 + 25, and the track starts at 75 + 30 = 105. In
    // the fourth, the starts add up as 10 + 2 = 12, then 22 and 32.
    const std::vector<Case> cases = {
        {"data files one after the other, and to the file's end",
         "CD_ROM // a comment\nTRACK MODE1_RAW\nDATAFILE \"data.bin\" 00:00:40 // length in bytes: 94080\n"
         "TRACK MODE1_RAW\nPREGAP 00:00:10\nDATAFILE \"data.bin\"\n",
         {{0, 0, 2352, {{40, "data.bin", 0}}}, {50, 10, 2352, {{60, "data.bin", 40 * 2352}}}}},
        {"a first track's PREGAP before block 0 up to 2 s",
         "CD_DA\nTRACK AUDIO\nPREGAP 00:02:00\nFILE \"audio.bin\" 0 00:01:00\n",
         {{0, 0, 2352, {{75, "audio.bin", 0}}}}},
        {"audio from a byte offset, starts and lengths as times and samples, silence, START",
         "CD_DA\nCATALOG \"1234567890123\"\nTRACK AUDIO\nNO COPY\nPRE_EMPHASIS\nISRC \"ZZ0000000001\"\n"
         "FILE \"audio.bin\" #2352 0 00:01:00\nTRACK AUDIO\nTWO_CHANNEL_AUDIO\nSILENCE 00:00:05\n"
         "AUDIOFILE \"audio.bin\" 00:01:01 " + std::to_string(100 * 588) + "\nSTART 00:00:30\nINDEX 00:00:50\n",
         {{0, 0, 2352, {{75, "audio.bin", 2352}}}, {105, 30, 2352, {{75, "audio.bin", (76 + 25) * 2352}}}}},
        {"cooked Mode 1, Mode 2 form 1 after ZERO, Mode 2, RW sub-channels, a data length in bytes",
         "CD_ROM_XA\nTRACK MODE1\nDATAFILE \"data.bin\" #0 " + std::to_string(10 * 2048) + "\n"
         "TRACK MODE2_FORM1\nZERO MODE2_FORM1 00:00:02\nSTART\nDATAFILE \"data.bin\" 00:00:10\n"
         "TRACK MODE2\nDATAFILE \"data.bin\" #0 00:00:10\nTRACK MODE2_RAW RW_RAW\nDATAFILE \"data.bin\" #0 00:00:10\n",
         {{0, 0, 2048, {{10, "data.bin", 0}}},
          {12, 2, 2048, {{10, "data.bin", 10 * 2048}}},
          {22, 0, 2336, {{10, "data.bin", 0}}},
          {32, 0, 2448, {{10, "data.bin", 0}}}}},
    };
    for (const Case& c : cases) {
        const DiscTableRead read = ReadTocFile(c.table, dir.str());
        ASSERT_TRUE(read.table) << c.what << ": " << read.problem;
        EXPECT_EQ(LaidOut(*read.table), c.tracks) << c.what;
    }
    // Reads the third case again for its catalogue number and ISRC, so a case inserted before it
    // would shift this index. The loop has already asserted that this table reads.
    const DiscTableRead audio = ReadTocFile(cases[2].table, dir.str());
    EXPECT_EQ(audio.table->catalog, "1234567890123");
    EXPECT_EQ(audio.table->tracks[0].isrc, "ZZ0000000001");
}

TEST(TocFile, CdTextOfTheFirstLanguageIsKept)
{
    TempDir dir;
    dir.write("audio.bin", AudioFrames(100));
    // Language 1 comes after language 0, so a reader that took every TITLE would end with "Other".
    // SIZE_INFO has braces of its own, which must not be taken for the end of the language block.
    const DiscTableRead read = ReadTocFile(
        "CD_DA\nCD_TEXT {\n  LANGUAGE_MAP { 0 : EN 1 : 9 }\n  LANGUAGE 0 {\n    TITLE \"Album\"\n    PERFORMER \"Band\"\n"
        "    SIZE_INFO { 1, 2, 3 }\n  }\n  LANGUAGE 1 {\n    TITLE \"Other\"\n  }\n}\n"
        "TRACK AUDIO\nCD_TEXT { LANGUAGE 0 { TITLE \"One\" } }\nFILE \"audio.bin\" 0\n",
        dir.str());
    ASSERT_TRUE(read.table) << read.problem;
    EXPECT_EQ(read.table->title, "Album");
    EXPECT_EQ(read.table->performer, "Band");
    EXPECT_EQ(read.table->tracks[0].title, "One");
}

TEST(TocFile, ATableThatMakesNoDiscIsToldWhereItStops)
{
    TempDir dir;
    // 100 sectors, so both a part of 75 sectors starting at 75 and a START at 150 go past what
    // there is.
    dir.write("disc.bin", AudioFrames(100));
    struct Case {
        std::string table;
        std::string where;
    };
    const std::vector<Case> cases = {
        {"CD_DA\n", "its end, without a whole track"},
        {"CD_DA\nTRACK AUDIO\n", "line 2 (TRACK): the track holds no sectors after its START"},
        {"CD_ROM\n\nTRACK MODE1\nDATAFILE \"gone.bin\"\n", "line 4 (DATAFILE): \"gone.bin\" is missing"},
        {"CD_ROM\nTRACK MODE1\nDATAFILE \"/dev/zero\"\n", "line 3 (DATAFILE): \"/dev/zero\" is no regular file"},
        {"CD_ROM\nTRACK MODE3\n", "line 2 (TRACK): a track is AUDIO, MODE1, MODE1_RAW, MODE2, MODE2_FORM1, MODE2_FORM2, "
                                     "MODE2_FORM_MIX or MODE2_RAW"},
        {"CD_DA\nTRACK AUDIO\nFILE \"disc.bin\" 00:01:00 00:01:00\n", "line 3 (FILE): the part of \"disc.bin\" lies past its end"},
        {"CD_DA\nTRACK AUDIO\nFILE \"disc.bin\"\n", "line 3 (FILE): a FILE names its start as mm:ss:ff or a number of samples"},
        {"CD_DA\nTRACK AUDIO\nFILE \"disc.bin\" 0\nSTART 00:02:00\n",
         "line 4 (START): START lies inside what the track holds before it"},
        {"CD_DA\nTRACK AUDIO\nFIFO \"x\" 00:01:00\n", "line 3 (FIFO): a FIFO is not read"},
        {"CD_DA\nTRACK AUDIO\nFILE \"disc.bin 0\n", "line 3: a string is not closed on its line"},
        {std::string("CD_DA\n") + std::string(200001, ','), "line 2: the table has more words than any table"},
        {"CD_DA\nCD_TEXT {\n LANGUAGE 0 {\n", "line 2 (CD_TEXT): the CD_TEXT block is not closed"},
        {"CD_DA\nTRACK AUDIO\nFILE \"disc.bin\" 0\nCD_DA\n", "line 4 (CD_DA): the disc's type comes before its tracks"},
        {"CD_DA\nSILENCE 00:01:00\n", "line 2 (SILENCE): no cdrdao table keyword before a TRACK"},
    };
    for (const Case& c : cases) {
        // The table is passed as text, so only the files it names are looked for in the folder.
        const DiscTableRead read = ReadTocFile(c.table, dir.str());
        EXPECT_FALSE(read.table) << c.where;
        EXPECT_EQ(read.problem, c.where);
    }
}
