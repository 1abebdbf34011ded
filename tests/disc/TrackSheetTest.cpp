// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks which cue sheets, cdrdao tables and Nero images are handed to
// libcdio, and that the images that crashed it are drives without a readable
// medium: the audio device opens nothing, the file system reads no volume.
#include "support/DiscFixtures.h"
#include "platform/linux/LinuxCdAudioDevice.h"
#include "disc/MediumSource.h"
#include "disc/TrackSheet.h"

#include <gtest/gtest.h>

using namespace rivo;

namespace fs = std::filesystem;

namespace {

std::string Repeated(const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

std::string RegressionInput(const std::string& name)
{
    std::ifstream in(fs::path(RIVO_SOURCE_DIR) / "tests/fuzz/regressions" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(TrackSheet, CueSheetsWithinWhatLibcdioHandles)
{
    TempDir dir;
    // 100 audio frames.
    dir.write("disc.bin", std::string(100 * 2352, '\0'));
    fs::create_directories(dir.path() / "folder.bin");
    const std::string file = "FILE \"disc.bin\" BINARY\n";
    const std::string track = "  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n";
    struct Case {
        std::string sheet;
        bool readable;
    };
    const std::vector<Case> cases = {
        {file + track, true},
        {"REM made by hand\r\nPERFORMER \"Someone\"\r\n" + file + "  TRACK 01 AUDIO\r\n    FLAGS DCP\r\n"
             "    INDEX 00 00:00:00\r\n    INDEX 01 00:00:50\r\n  TRACK 02 MODE1/2352\r\n    INDEX 01 00:01:00\r\n",
         true},
        {file + Repeated(track, 99), true},                             // libcdio counts tracks, whatever their numbers
        {file + "  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n  TRACK 03 AUDIO\n    INDEX 01 00:00:10\n", true},
        {file + "  TRACK 02 AUDIO\n    INDEX 01 00:00:00\n", false},    // the first track is 1
        // libcdio keeps one file name per track: it would lose a second
        // one before a track, or one after the last track.
        {file + file + track, false},
        {file + track + file, false},
        {file + track + "FILE \"disc.bin\" BINARY\n  TRACK 02 AUDIO\n    INDEX 01 00:00:10\n", true},
        {file + track + "    ISRC ABCDE1234567\n    ISRC ABCDE1234567\n", false},
        {"CATALOG 1234567890123\nCATALOG 1234567890123\n" + file + track, false},
        {"CATALOG 1234567890123\n" + file + track + "    ISRC ABCDE1234567\n", true},
        {file + "  TRACK 01 AUDIO\n", false},                           // no INDEX 01
        {file + "  TRACK 01 AUDIO\n    INDEX 00 00:00:00\n" + track, false},
        // libcdio ends lines at LF only, so it reads one FILE line and no track.
        {"FILE \"disc.bin\" BINARY\r  TRACK 01 AUDIO\r    INDEX 01 00:00:00\r", false},
        // A line past its 4095-byte buffer is read in pieces: here a FILE after the track.
        {file + track + "REM " + std::string(4091, 'x') + file, false},
        {file + track + "REM " + std::string(5000, 'x') + "\n", false},  // the rest, "xxx...", no keyword
        // Keywords and modes by case, libcdio's only.
        {file + "  track 01 AUDIO\n    INDEX 01 00:00:00\n", false},
        {file + "  TRACK 01 audio\n    INDEX 01 00:00:00\n", false},
        {file + "  TRACK 01 CDG\n    INDEX 01 00:00:00\n", false},
        {file + "  TRACK 01 MODE2/2324\n    INDEX 01 00:00:00\n", true},
        {file + track + "    POSTGAP 00:00:02\n", false},
        {file + "  TRACK 01 AUDIO\n    FLAGS DCP 4CH\n    INDEX 01 00:00:00\n", true},
        {file + "  TRACK 01 AUDIO\n    FLAGS COPY\n    INDEX 01 00:00:00\n", false},
        {"CDTEXTFILE \"disc.bin\"\n" + file + track, true},
        {"CDTEXTFILE \"missing.cdt\"\n" + file + track, false},
        {file + Repeated(track, 100), false},
        {file + Repeated(track, 101), false},
        {file, false},
        {"", false},
        {track + file, false},                                          // a track before any file
        {file + "  TRACK 00 AUDIO\n", false},                           // track numbers run 1 to 99
        {file + "  TRACK 100 AUDIO\n", false},
        {file + "  TRACK 01\n", false},                                 // no mode
        {file + "  TRACK 01 MODE9/1234\n", false},
        {file + "  TRACK 01 AUDIO\n    INDEX 01 00:60:00\n", false},    // seconds below 60
        {file + "  TRACK 01 AUDIO\n    INDEX 01 00:00:75\n", false},    // frames below 75
        {file + "  TRACK 01 AUDIO\n    INDEX 01 00:02:00\n", false},    // 150 frames, past the file's 100
        {file + "  TRACK 01 AUDIO\n    INDEX 01 00:01:00\n  TRACK 02 AUDIO\n    INDEX 01 00:00:10\n", false},
        {"FILE \"missing.bin\" BINARY\n" + track, false},
        {"FILE \"folder.bin\" BINARY\n" + track, false},
        {"FILE \".\" BINARY\n" + track, false},
        {"FILE \"disc.bin\" BINARY\n" + track + "WHATEVER 1\n", false},
        {file + track + std::string(1, '\0'), false},
    };
    for (const Case& c : cases) {
        dir.write("disc.cue", c.sheet);
        EXPECT_EQ(IsReadableCueSheet((dir.path() / "disc.cue").string()), c.readable) << c.sheet;
    }
    // libcdio reads the .bin of the sheet's own name, so that one must be there too.
    dir.write("other.cue", file + track);
    EXPECT_FALSE(IsReadableCueSheet((dir.path() / "other.cue").string()));
    dir.write("UPPER.CUE", file + track);
    EXPECT_FALSE(IsReadableCueSheet((dir.path() / "UPPER.CUE").string()));
    dir.write("UPPER.BIN", "");
    EXPECT_TRUE(IsReadableCueSheet((dir.path() / "UPPER.CUE").string()));
}

TEST(TrackSheet, TocFilesWithinWhatLibcdioHandles)
{
    TempDir dir;
    dir.write("audio.bin", std::string(100 * 2352, '\0'));
    fs::create_directories(dir.path() / "folder");
    const std::string audio = "\"" + (dir.path() / "audio.bin").string() + "\"";
    const std::string folder = "\"" + (dir.path() / "folder").string() + "\"";
    struct Case {
        std::string table;
        bool readable;
    };
    const std::vector<Case> cases = {
        {"CD_DA\nTRACK AUDIO\nFILE " + audio + " 0\n", true},
        {"CD_DA\n// a comment\nCD_TEXT { LANGUAGE_MAP { 0 : EN } LANGUAGE 0 { TITLE \"x\" } }\n"
         "TRACK AUDIO\nNO COPY\nPRE_EMPHASIS\nISRC \"DEXXX0000001\"\nFILE " + audio + " 00:00:00 00:00:50\n"
         "START 00:00:10\nTRACK AUDIO\nSILENCE 00:00:02\nAUDIOFILE " + audio + " 00:00:50\nINDEX 00:00:10\n",
         true},
        {"CD_ROM\nTRACK MODE1\nDATAFILE " + audio + "\n", true},
        {"CD_DA\n" + Repeated("TRACK AUDIO\nFILE " + audio + " 0\n", 99), true},
        {"CD_DA\n" + Repeated("TRACK AUDIO\nFILE " + audio + " 0\n", 100), false},
        {"\n\nTRACK \nFILE \".\"", false},                                       // no mode, a folder
        {"CD_DA\nTRACK AUDIO\nFILE " + folder + " 0\n", false},
        {"CD_DA\nTRACK AUDIO\nFILE \"" + (dir.path() / "missing.bin").string() + "\" 0\n", false},
        {"CD_DA\nTRACK AUDIO\nFILE \"-\" 0\n", false},
        {"CD_DA\nTRACK AUDIO\n", false},                                        // a track without data
        {"CD_DA\nTRACK AUDIO\nFILE " + audio + "\n", false},                   // no start
        {"CD_DA\nTRACK AUDIO\nFILE " + audio + " 00:61:00\n", false},
        // The file holds 100 frames (00:01:25); libcdio leaks what it opened for a part beyond them.
        {"CD_DA\nTRACK AUDIO\nFILE " + audio + " 0 00:01:26\n", false},
        {"CD_DA\nTRACK AUDIO\nFILE " + audio + " 00:01:00 00:00:26\n", false},
        {"CD_DA\nTRACK AUDIO\nFILE " + audio + " 00:01:26\n", false},
        {"CD_DA\nTRACK AUDIO\nFILE " + audio + " 0 00:01:00\nSTART 00:01:01\n", false},
        {"CD_DA\nTRACK AUDIO\nFILE " + audio + " 0 00:01:25\nSTART 00:01:25\n", true},
        {"CD_DA\nTRACK AUDIO\nFILE " + audio + " 0\nSOMETHING\n", false},
        {"CD_DA\nFILE " + audio + " 0\n", false},                              // a file before any track
        // libcdio keeps one file and one ISRC per track, one catalogue number.
        {"CD_DA\nTRACK AUDIO\nFILE " + audio + " 0 00:00:10\nFILE " + audio + " 00:00:10 00:00:10\n", false},
        {"CD_ROM\nTRACK MODE1\nDATAFILE " + audio + "\nDATAFILE " + audio + "\n", false},
        {"CD_DA\nTRACK AUDIO\nISRC \"DEXXX0000001\"\nISRC \"DEXXX0000001\"\nFILE " + audio + " 0\n", false},
        {"CD_DA\nCATALOG \"1234567890123\"\nCATALOG \"1234567890123\"\nTRACK AUDIO\nFILE " + audio + " 0\n", false},
        {"CD_DA\nTRACK AUDIO\nFILE \"unclosed 0\n", false},
        {"CD_DA\nCD_TEXT { unclosed\nTRACK AUDIO\nFILE " + audio + " 0\n", false},
        // libcdio gives these modes no sector size from a data file or a
        // file without a length, and divides by it.
        {"CD_ROM_XA\nTRACK MODE2\nDATAFILE " + audio + "\n", false},
        {"CD_ROM_XA\nTRACK MODE2_FORM1\nDATAFILE " + audio + "\n", false},
        {"CD_ROM_XA\nTRACK MODE2_FORM2\nFILE " + audio + " 0\n", false},
        {"CD_ROM_XA\nTRACK MODE2_FORM1\nFILE " + audio + " 0 00:00:10\n", true},
        {"CD_ROM_XA\nTRACK MODE2\nFILE " + audio + " 0 00:00:00\n", false},
        {"CD_ROM_XA\nTRACK MODE2_FORM_MIX\nDATAFILE " + audio + "\n", true},
        {"CD_ROM_XA\nTRACK MODE2_FORM1\nFILE " + audio + " 0 00:00:10\nTRACK MODE1\nDATAFILE " + audio + "\n", false},
        {"CD_ROM_XA\nTRACK MODE1\nFILE " + audio + " 0 00:00:10\nTRACK MODE1\nDATAFILE " + audio + "\n", true},
        // libcdio reads the words of a CD-TEXT block as those of the table.
        {"CD_DA\nCD_TEXT {\n LANGUAGE 0 {\n TRACK AUDIO\n FILE " + audio + " 0\n }\n}\nTRACK AUDIO\nFILE " + audio +
             " 0\n",
         false},
        {"CD_DA\nTRACK AUDIO\nFILE " + audio + " 0\nCD_TEXT {\n LANGUAGE 0 {\n DATAFILE \"/some/fifo\"\n }\n}\n", false},
        {"CD_DA\nCD_TEXT {\n LANGUAGE 0 {\n ISRC \"DEXXX0000001\"\n }\n}\nTRACK AUDIO\nFILE " + audio + " 0\n", false},
        {"CD_DA\nTRACK AUDIO\nCD_TEXT {\n LANGUAGE 0 {\n TITLE \"Song\"\n ISRC \"DEXXX0000001\"\n }\n}\nFILE " + audio +
             " 0\n",
         true},
        {"CD_DA\nISRC \"DEXXX0000001\"\nTRACK AUDIO\nFILE " + audio + " 0\n", false}, // before any track
        {"", false},
    };
    for (const Case& c : cases) {
        dir.write("disc.toc", c.table);
        EXPECT_EQ(IsReadableTocFile((dir.path() / "disc.toc").string()), c.readable) << c.table;
    }
}

TEST(TrackSheet, NeroImagesNeedAFooterPointingInsideTheFile)
{
    TempDir dir;
    auto be32 = [](std::uint32_t v) {
        return std::string {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    const std::string body(4096, '\0');
    const std::string track = NeroTrack(0, 2352, 7, 0);
    const std::string chunks = NeroChunk("SINF", be32(1)) + NeroChunk("ETNF", track) + "END!" + be32(0);
    struct Case {
        std::string image;
        bool readable;
    };
    auto nero = [&](const std::string& chunksBeforeEnd) { return NeroImage(body, chunksBeforeEnd); };
    std::string tracks100;
    for (int i = 0; i < 100; ++i)
        tracks100 += track;
    const std::vector<Case> cases = {
        {body + chunks + "NERO" + be32(4096), true},
        {body + chunks + "NER5" + be32(0) + be32(4096), true},
        {body + chunks + "NERO" + be32(1 << 30), false},                   // table past the end
        {body + "SINF" + be32(0x7fffffff) + "NERO" + be32(4096), false},   // chunk past the end
        {body + chunks, false},
        {"NERO", false},
        // What libcdio asserts on, overruns or writes before its track table with.
        {nero(NeroChunk("ETNF", track) + NeroChunk("MTYP", std::string(4100, '\0'))), false}, // area over 4096
        {nero(NeroChunk("ETNF", track) + NeroChunk("CUEX", std::string(12, '\0'))), false},
        {nero(NeroChunk("ETNF", track + "xx")), false},
        {nero(NeroChunk("ETNF", track) + NeroChunk("ETNF", track)), false},
        {nero(NeroChunk("ETNF", track) + NeroChunk("SINF", be32(1) + be32(1))), false},
        {nero(NeroChunk("ETNF", track) + NeroChunk("MTYP", "xx")), false},
        {nero(NeroChunk("ETNF", track) + NeroChunk("CDTX", std::string(20, '\0'))), false},
        {nero(NeroChunk("ETNF", track) + NeroChunk("CDTX", std::string(36, '\0'))), false}, // freed twice
        {nero(NeroChunk("ETNF", tracks100)), false},
        {nero(NeroChunk("ETNF", NeroTrack(0, 4000, 7, 0))), false},           // no whole sectors
        {nero(NeroChunk("ETNF", NeroTrack(0, 4096, 0, 0))), true},            // two of 2048 bytes
        {nero(NeroChunk("ETNF", NeroTrack(0, 4096, 9, 0))), false},           // a mode libcdio does not know
        {nero(NeroChunk("ETNF", NeroTrack(1280, 0, 7, 0))), false},           // not where sector 0 lies
        {nero(NeroChunk("ETNF", NeroTrack(0, 2352, 7, 0) + NeroTrack(2352, 2352, 7, 1))), true},
        {nero(NeroChunk("ETNF", track) + NeroChunk("CUEX", std::string(16, '\0'))), false}, // not from -150
        {nero(NeroChunk("ETNF", track) + NeroChunk("CUEX", std::string("A\0\0\0", 4) + be32(0xFFFFFF6A) + std::string(8, '\0'))), true},
        {nero(NeroChunk("ETNF", track) + NeroChunk("CUES", std::string(16, '\0'))), true},
        {nero(NeroChunk("DAOX", std::string(20, '\0') + "\x01\x02")), false},             // two tracks, no entry
        {nero(NeroChunk("DAOX", std::string(20, '\0') + "\x01\x01" + std::string(42, '\0'))), true},
        {nero(NeroChunk("SINF", be32(1))), false},                          // no track chunk
    };
    for (const Case& c : cases) {
        dir.write("disc.nrg", c.image);
        EXPECT_EQ(IsReadableNrgImage((dir.path() / "disc.nrg").string()), c.readable) << c.image.size();
    }
}

// The inputs that crashed libcdio (tests/fuzz/regressions/cue), as drive media.
TEST(TrackSheet, SheetsThatCrashedLibcdioAreDrivesWithoutMedium)
{
    TempDir dir;
    dir.write("disc.bin", std::string(200 * 2352, '\0'));
    dir.write("disc.cue", RegressionInput("cue/tracks-101.cue"));
    dir.write("disc.toc", RegressionInput("cue/track-without-mode.toc"));
    for (const std::string name : {"disc.cue", "disc.bin", "disc.toc"}) {
        const std::string source = (dir.path() / name).string();
        EXPECT_FALSE(OpenDisc(source)) << name;
        EXPECT_FALSE(ReadIsoVolume(source)) << name;
        DriveTable drives;
        drives.add({'D', "", source});
        LinuxCdAudioDevice device(drives);
        EXPECT_FALSE(device.open()) << name;
        EXPECT_EQ(device.trackCount(), 0) << name;
    }
}

TEST(TrackSheet, ATocImageStillOpens)
{
    TempDir dir;
    dir.write("audio.bin", std::string(300 * 2352, '\0'));
    dir.write("disc.toc", "CD_DA\nTRACK AUDIO\nFILE \"" + (dir.path() / "audio.bin").string() +
                              "\" 0 00:02:00\nTRACK AUDIO\nFILE \"" + (dir.path() / "audio.bin").string() +
                              "\" 00:02:00 00:02:00\n");
    DriveTable drives;
    drives.add({'D', "", (dir.path() / "disc.toc").string()});
    LinuxCdAudioDevice device(drives);
    ASSERT_TRUE(device.open());
    EXPECT_EQ(device.trackCount(), 2);
}
