// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks that one disc gives one identity in every layout people keep it
// in: the folder copy, the ISO, cue sheets over raw, cooked and Mode 2
// sectors in one file or one file per track, cdrdao tables and Nero images,
// an Enhanced CD whose data session is mastered for its place; and that an
// audio disc's number comes from its track table wherever its tracks lie.
// `rivo --identify PATH` runs from a folder of its own, so that every name
// inside an image is read from the image's folder.
#include "support/ImageLayouts.h"
#include "support/Process.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

std::string ReadWhole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ImageLayouts : public ::testing::Test {
protected:
    TempDir dir;

    RunResult Identify(const fs::path& image)
    {
        fs::create_directories(dir.path() / "elsewhere");
        return RunProgram({RIVO_BINARY, "--identify", image.string()}, (dir.path() / "elsewhere").string(),
                          {{"WINEPREFIX", (dir.path() / "wine").string()}, {"HOME", dir.str()}});
    }

    fs::path Write(const std::string& name, const std::string& bytes) { return dir.write("images/" + name, bytes); }
};

} // namespace

TEST_F(ImageLayouts, EveryLayoutOfOneDiscGivesTheIdentityOfItsIso)
{
    fs::create_directories(dir.path() / "images");
    dir.write("disc/SETUP.EXE", std::string(3000, 's'));
    dir.write("disc/README.TXT", "read me\n");
    dir.write("disc/DATA/BIG.DAT", std::string(70000, 'b'));
    const fs::path iso = MakeIsoImage(dir.path() / "disc", "LAYOUTS", dir.path() / "images/disc.iso");
    const std::string blocks = ReadWhole(iso);
    const std::int64_t isoBlocks = std::int64_t(blocks.size() / 2048);
    const std::string expected = "0,\"LAYOUTS\",\" 3008\"\n";
    ASSERT_EQ(Identify(iso).output, expected);

    // The same disc's volume mastered for its place after an Enhanced CD's
    // two audio tracks (750 frames) and the gap between sessions.
    const std::int64_t audioFrames = 750;
    const std::int64_t dataStart = audioFrames + 11400;
    const std::string placedBlocks = ReadWhole(MakeIsoImage(dir.path() / "disc", "LAYOUTS", dir.path() / "placed.iso",
                                                            "-C 0," + std::to_string(dataStart)));

    // The folder copy, with the label Wine gives it.
    dir.write("disc/.windows-label", "LAYOUTS\n");
    std::vector<std::pair<std::string, fs::path>> layouts = {{"folder copy", dir.path() / "disc"}};

    const auto cue = [&](const std::string& name, const std::string& sheet) {
        layouts.emplace_back(name, Write(name, sheet));
    };
    // One file: raw Mode 1, cooked 2048 over the ISO, Mode 2 form 1 raw and
    // bare, and a game's data track followed by audio.
    Write("raw.bin", SectorsOf(blocks, SectorLayout::Mode1Raw));
    cue("raw.cue", "FILE \"raw.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n");
    cue("cooked.cue", "FILE \"disc.iso\" BINARY\r\n  TRACK 01 MODE1/2048\r\n    INDEX 01 00:00:00\r\n");
    Write("mode2.bin", SectorsOf(blocks, SectorLayout::Mode2Raw));
    cue("mode2.cue", "FILE \"mode2.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n");
    Write("mode2bare.bin", SectorsOf(blocks, SectorLayout::Mode2Bare));
    cue("mode2bare.cue", "FILE \"mode2bare.bin\" BINARY\n  TRACK 01 MODE2/2336\n    INDEX 01 00:00:00\n");
    Write("game.bin", SectorsOf(blocks, SectorLayout::Mode1Raw) + AudioFrames(600));
    cue("game.cue", "CATALOG 0000000000000\nFILE \"game.bin\" BINARY\n  TRACK 01 MODE1/2352\n    FLAGS DCP\n"
                    "    INDEX 01 00:00:00\n  TRACK 02 AUDIO\n    ISRC ZZ0000000001\n    INDEX 00 " + Msf(isoBlocks) +
                        "\n    INDEX 01 " + Msf(isoBlocks + 150) + "\n");
    // One file per track, named with blanks and in another case than the
    // sheet spells them, the audio track's pregap at the end of the data
    // track's file.
    Write("Game (Track 1).bin", SectorsOf(blocks, SectorLayout::Mode1Raw) + AudioFrames(150, '\0'));
    Write("Game (Track 2).bin", AudioFrames(450));
    cue("split.cue", "FILE \"game (track 1).BIN\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n"
                     "  TRACK 02 AUDIO\n    INDEX 00 " + Msf(isoBlocks) + "\nFILE \"Game (Track 2).bin\" BINARY\n"
                     "    INDEX 01 00:00:00\n");
    // cdrdao tables, their files named from the table's folder.
    cue("cooked.toc", "CD_ROM\nTRACK MODE1\nDATAFILE \"disc.iso\"\n");
    cue("raw.toc", "CD_ROM\n// read by cdrdao\nTRACK MODE1_RAW\nDATAFILE \"raw.bin\" " + Msf(isoBlocks) +
                       " // length in bytes: " + std::to_string(isoBlocks * 2352) + "\n");
    cue("mode2.toc", "CD_ROM_XA\nTRACK MODE2_RAW\nDATAFILE \"mode2.bin\"\nTRACK AUDIO\nPREGAP 00:02:00\n"
                     "FILE \"Game (Track 2).bin\" 0 00:06:00\n");
    cue("form1.toc", "CD_ROM_XA\nTRACK MODE2_FORM1\nZERO 00:00:00\nDATAFILE \"disc.iso\" #0\n");
    // Nero images: disc-at-once with cooked and raw tracks, track-at-once.
    const std::uint64_t cookedBytes = blocks.size();
    const std::uint64_t rawBytes = std::uint64_t(isoBlocks) * 2352;
    layouts.emplace_back("nero5.nrg", Write("nero5.nrg", Nero5Image(blocks, NeroCues(true, {{1, 0}}) +
                                                                          NeroDao(true, 1, {{0, 0, cookedBytes, 2048, 0}}) +
                                                                          NeroChunk("SINF", BigEndian32(1)) +
                                                                          NeroChunk("MTYP", BigEndian32(1)))));
    layouts.emplace_back("nero.nrg", Write("nero.nrg", NeroImage(SectorsOf(blocks, SectorLayout::Mode1Raw),
                                                                  NeroCues(false, {{1, 0}}) +
                                                                      NeroDao(false, 1, {{0, 0, rawBytes, 2352, 5}}) +
                                                                      NeroChunk("SINF", BigEndian32(1)))));
    layouts.emplace_back("tao.nrg", Write("tao.nrg", NeroImage(blocks, NeroChunk("ETNF", NeroTrack(0, std::uint32_t(cookedBytes), 0, 0)) +
                                                                        NeroChunk("SINF", BigEndian32(1)))));

    // The Enhanced CD: two audio tracks, then the data session, whose volume
    // names the disc blocks it lies at.
    Write("ECD (Track 1).bin", AudioFrames(300));
    Write("ECD (Track 2).bin", AudioFrames(450));
    Write("ECD (Track 3).bin", std::string(150 * 2352, '\0') + SectorsOf(placedBlocks, SectorLayout::Mode1Raw, dataStart));
    cue("ecd.cue", "REM SESSION 01\nFILE \"ECD (Track 1).bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                   "FILE \"ECD (Track 2).bin\" BINARY\n  TRACK 02 AUDIO\n    INDEX 01 00:00:00\nREM SESSION 02\n"
                   "FILE \"ECD (Track 3).bin\" BINARY\n  TRACK 03 MODE1/2352\n    INDEX 00 00:00:00\n    INDEX 01 00:02:00\n");
    const std::uint64_t audioBytes = std::uint64_t(audioFrames) * 2352;
    const std::uint64_t placedBytes = placedBlocks.size();
    layouts.emplace_back(
        "ecd.nrg",
        Write("ecd.nrg",
              Nero5Image(AudioFrames(int(audioFrames)) + std::string(150 * 2048, '\0') + placedBlocks,
                         NeroCues(true, {{1, 0}, {2, 300}, {3, dataStart}}) +
                             NeroDao(true, 1, {{0, 0, 300 * 2352, 2352, 7}, {300 * 2352, 300 * 2352, audioBytes, 2352, 7}}) +
                             NeroDao(true, 3, {{audioBytes, audioBytes + 150 * 2048, audioBytes + 150 * 2048 + placedBytes, 2048, 0}}) +
                             NeroChunk("SINF", BigEndian32(2)) + NeroChunk("SINF", BigEndian32(1)))));

    for (const auto& [name, path] : layouts) {
        const RunResult run = Identify(path);
        EXPECT_EQ(run.exitCode, 0) << name << ": " << run.output;
        EXPECT_EQ(run.output, expected) << name;
    }
}

TEST_F(ImageLayouts, AnAudioDiscGivesTheNumberOfItsTableWhateverFilesHoldIt)
{
    // Tracks at 00:00:00, 01:02:10 (after a 2-second pregap) and 02:30:74 of
    // a 4-minute disc.
    const fs::path single = MakeAudioCue(dir.path() / "images", "album", 18000, {{0, 0}, {4660, 150}, {11324, 0}});
    const std::string expected = "10379529,\"\",\"\"\n";
    ASSERT_EQ(Identify(single).output, expected);

    Write("Album (Track 1).wav", "RIFF" + std::string(4, '\0') + "WAVEfmt " + std::string("\x10\0\0\0", 4) +
                                    std::string(16, '\0') + "data" + BigEndian32(0) + AudioFrames(4510));
    Write("Album (Track 2).bin", AudioFrames(150) + AudioFrames(11324 - 4660));
    Write("Album (Track 3).bin", AudioFrames(18000 - 11324));
    std::vector<std::pair<std::string, fs::path>> layouts;
    // One file per track: a WAVE file read by its data chunk (whose length
    // a ripper left 0: the file's end), the pregap at the next file's start.
    layouts.emplace_back("split.cue", Write("split.cue", "PERFORMER \"Band\"\nTITLE \"Album\"\n"
                                                         "FILE \"Album (Track 1).wav\" WAVE\n  TRACK 01 AUDIO\n    TITLE \"One\"\n"
                                                         "    INDEX 01 00:00:00\nFILE \"Album (Track 2).bin\" BINARY\n"
                                                         "  TRACK 02 AUDIO\n    INDEX 00 00:00:00\n    INDEX 01 00:02:00\n"
                                                         "FILE \"Album (Track 3).bin\" BINARY\n  TRACK 03 AUDIO\n"
                                                         "    INDEX 01 00:00:00\n"));
    // The second track's pregap not held by any file.
    Write("gapless.bin", AudioFrames(4510) + AudioFrames(18000 - 4660));
    layouts.emplace_back("pregap.cue", Write("pregap.cue", "FILE \"gapless.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                                                           "  TRACK 02 AUDIO\n    PREGAP 00:02:00\n    INDEX 01 " + Msf(4510) +
                                                           "\n  TRACK 03 AUDIO\n    INDEX 01 " + Msf(11324 - 150) + "\n"));
    layouts.emplace_back("album.toc", Write("album.toc", "CD_DA\nCD_TEXT {\n  LANGUAGE_MAP { 0 : EN }\n  LANGUAGE 0 {\n"
                                                         "    TITLE \"Album\"\n  }\n}\nTRACK AUDIO\nFILE \"album.bin\" 0 " +
                                                         Msf(4510) + "\nTRACK AUDIO\nFILE \"album.bin\" " + Msf(4510) + " " +
                                                         Msf(11324 - 4510) + "\nSTART 00:02:00\nTRACK AUDIO\nSILENCE 00:00:10\n"
                                                         "FILE \"album.bin\" " + Msf(11334) + " " + std::to_string((18000 - 11334) * 588) + "\n"));
    layouts.emplace_back("album.nrg", Write("album.nrg", NeroImage(AudioFrames(18000),
                                                                   NeroCues(false, {{1, 0}, {2, 4660}, {3, 11324}}) +
                                                                       NeroDao(false, 1, {{0, 0, 4510 * 2352, 2352, 7},
                                                                                          {4510 * 2352, 4660 * 2352, 11324 * 2352, 2352, 7},
                                                                                          {11324 * 2352, 11324 * 2352, 18000 * 2352, 2352, 7}}))));
    for (const auto& [name, path] : layouts) {
        const RunResult run = Identify(path);
        EXPECT_EQ(run.exitCode, 0) << name << ": " << run.output;
        EXPECT_EQ(run.output, expected) << name;
    }
}
