// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the data track reader: the same user blocks by disc block number
// whatever the sector layout and however the track is split over files,
// nothing read outside the track, the volume found whether it was mastered
// for its place on the disc or alone, which names are read as tables, and
// that a table is read again once its sheet or a file of it changed.
#include "disc/DiscTracks.h"
#include "disc/MediumSource.h"
#include "support/ImageLayouts.h"

#include <gtest/gtest.h>

using namespace rivo;

namespace fs = std::filesystem;

namespace {

// 40 blocks, each filled with its own number.
std::string NumberedBlocks()
{
    std::string blocks;
    for (int i = 0; i < 40; ++i)
        blocks += std::string(2048, static_cast<char>('A' + i));
    return blocks;
}

std::string ReadBlocks(const DataTrack& track, std::int64_t first, std::int64_t count)
{
    std::string into(static_cast<std::size_t>(count * 2048), '?');
    return track.read(first, count, into.data()) ? into : "(no read)";
}

} // namespace

TEST(DiscTracks, EveryLayoutReadsTheSameBlocksByDiscBlockNumber)
{
    TempDir dir;
    const std::string blocks = NumberedBlocks();
    dir.write("cooked.iso", blocks);
    dir.write("mode1.bin", AudioFrames(100) + SectorsOf(blocks, SectorLayout::Mode1Raw, 100));
    dir.write("mode2.bin", SectorsOf(blocks, SectorLayout::Mode2Raw));
    dir.write("bare.bin", SectorsOf(blocks, SectorLayout::Mode2Bare));
    dir.write("half1.bin", blocks.substr(0, 20 * 2048));
    dir.write("half2.bin", blocks.substr(20 * 2048));
    const std::vector<std::pair<std::string, std::string>> sheets = {
        {"cooked.cue", "FILE \"cooked.iso\" BINARY\n  TRACK 01 MODE1/2048\n    INDEX 01 00:00:00\n"},
        {"mode1.cue", "FILE \"mode1.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n  TRACK 02 MODE1/2352\n"
                      "    INDEX 01 00:01:25\n"},
        {"mode2.cue", "FILE \"mode2.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n"},
        {"bare.toc", "CD_ROM_XA\nTRACK MODE2\nDATAFILE \"bare.bin\"\n"},
        {"halves.toc", "CD_ROM\nTRACK MODE1\nDATAFILE \"half1.bin\"\nZERO 00:00:05\nDATAFILE \"half2.bin\"\n"},
        {"plain.iso", ""},
    };
    for (const auto& [name, sheet] : sheets) {
        const fs::path path = name == "plain.iso" ? dir.write(name, blocks) : dir.write(name, sheet);
        const OpenedDataTrack opened = OpenDataTrack(path.string());
        ASSERT_TRUE(opened.track) << name << ": " << opened.problem;
        const DataTrack& track = *opened.track;
        const std::int64_t first = track.firstBlock();
        EXPECT_EQ(first, name == "mode1.cue" ? 100 : 0) << name;
        if (name == "halves.toc") {
            EXPECT_EQ(track.blockCount(), 45);
            EXPECT_EQ(ReadBlocks(track, 18, 4), blocks.substr(18 * 2048, 2 * 2048) + std::string(2 * 2048, '\0'));
            EXPECT_EQ(ReadBlocks(track, 25, 2), blocks.substr(20 * 2048, 2 * 2048));
            continue;
        }
        EXPECT_EQ(track.blockCount(), 40) << name;
        EXPECT_EQ(ReadBlocks(track, first, 40), blocks) << name;
        EXPECT_EQ(ReadBlocks(track, first + 39, 1), blocks.substr(39 * 2048)) << name;
        EXPECT_EQ(ReadBlocks(track, first - 1, 1), "(no read)") << name;
        EXPECT_EQ(ReadBlocks(track, first + 39, 2), "(no read)") << name;
    }
    const OpenedDataTrack audio = OpenDataTrack(MakeAudioCue(dir.path(), "audio", 100, {{0}}).string());
    EXPECT_FALSE(audio.track);
    EXPECT_EQ(audio.problem, "no data track");
}

// A data track after an audio track holds a volume mastered alone (its
// blocks counted from the track's start) or for its place (counted on the
// disc): both read.
TEST(DiscTracks, AVolumeReadsWhereverItWasMasteredFor)
{
    TempDir dir;
    dir.write("disc/README.TXT", "read me\n");
    const std::string alone = dir.read(MakeIsoImage(dir.path() / "disc", "ALONE", dir.path() / "alone.iso").filename().string());
    const std::string placed =
        dir.read(MakeIsoImage(dir.path() / "disc", "PLACED", dir.path() / "placed.iso", "-C 0,300").filename().string());
    dir.write("alone.bin", AudioFrames(300) + SectorsOf(alone, SectorLayout::Mode1Raw, 300));
    dir.write("placed.bin", AudioFrames(300) + SectorsOf(placed, SectorLayout::Mode1Raw, 300));
    for (const std::string name : {"alone", "placed"}) {
        const fs::path sheet = dir.write(name + ".cue", "FILE \"" + name + ".bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                                                                           "  TRACK 02 MODE1/2352\n    INDEX 01 00:04:00\n");
        const std::optional<IsoVolume> volume = ReadIsoVolume(sheet.string());
        ASSERT_TRUE(volume) << name;
        EXPECT_EQ(volume->label, name == "alone" ? "ALONE" : "PLACED");
        EXPECT_EQ(volume->rootFilesSize, 8) << name;
        EXPECT_EQ(DataTrackProblem(sheet.string()), "") << name;
    }
}

// A sheet saved as UTF-16 (either byte order) reads as its UTF-8 text.
TEST(DiscTracks, ASheetSavedAsUtf16Reads)
{
    TempDir dir;
    dir.write("Disc \xC3\xA9t\xC3\xA9.bin", AudioFrames(100));
    const std::u16string sheet = u"FILE \"Disc \u00e9t\u00e9.bin\" BINARY\r\n  TRACK 01 AUDIO\r\n    TITLE \"\U0001F3B5\"\r\n"
                                 u"    INDEX 01 00:00:00\r\n";
    for (const bool little : {true, false}) {
        std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
        for (const char16_t c : sheet) {
            const char low = static_cast<char>(c & 0xFF);
            const char high = static_cast<char>(c >> 8);
            bytes += little ? std::string {low, high} : std::string {high, low};
        }
        const DiscTableRead read = ReadDiscTable(dir.write(little ? "le.cue" : "be.cue", bytes).string());
        ASSERT_TRUE(read.table) << read.problem;
        EXPECT_EQ(read.table->tracks[0].title, "\xF0\x9F\x8E\xB5");
        EXPECT_EQ(fs::path(read.table->files[0]).filename(), "Disc \xC3\xA9t\xC3\xA9.bin");
    }
}

TEST(DiscTracks, NamesSayWhichImagesAreReadAsTables)
{
    TempDir dir;
    dir.write("game.bin", "");
    dir.write("GAME.CUE", "");
    dir.write("lone.bin", "");
    for (const std::string name : {"x.cue", "X.CUE", "x.Toc", "x.NRG", "game.bin"})
        EXPECT_TRUE(IsDiscTableImage((dir.path() / name).string())) << name;
    for (const std::string name : {"x.iso", "lone.bin", "cue", "x.cue/disc.iso"})
        EXPECT_FALSE(IsDiscTableImage((dir.path() / name).string())) << name;
}

TEST(DiscTracks, ATableIsReadAgainOnceItsSheetOrAFileOfItChanged)
{
    TempDir dir;
    const fs::path cue = MakeAudioCue(dir.path(), "audio", 300, {{0}, {150}});
    ASSERT_EQ(ReadDiscTable(cue.string()).table->starts(), (std::vector<std::int64_t> {0, 150, 300}));
    // The same length, another track table, another inode.
    const fs::path replacement = MakeAudioCue(dir.path() / "new", "audio", 300, {{0}, {149}});
    fs::rename(replacement, cue);
    EXPECT_EQ(ReadDiscTable(cue.string()).table->starts(), (std::vector<std::int64_t> {0, 149, 300}));
    fs::resize_file(dir.path() / "audio.bin", 400 * 2352);
    EXPECT_EQ(ReadDiscTable(cue.string()).table->starts(), (std::vector<std::int64_t> {0, 149, 400}));
    fs::remove(dir.path() / "audio.bin");
    EXPECT_EQ(ReadDiscTable(cue.string()).problem, "line 1 (FILE): \"audio.bin\" is missing");

    // A data track after an audio track's file moves when that file grows.
    const std::string blocks = NumberedBlocks();
    dir.write("a.bin", AudioFrames(10));
    dir.write("d.bin", SectorsOf(blocks, SectorLayout::Mode1Raw));
    const fs::path mixed = dir.write("mixed.cue", "FILE \"a.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                                                  "FILE \"d.bin\" BINARY\n  TRACK 02 MODE1/2352\n    INDEX 01 00:00:00\n");
    EXPECT_EQ(OpenDataTrack(mixed.string()).track->firstBlock(), 10);
    fs::resize_file(dir.path() / "a.bin", 20 * 2352);
    EXPECT_EQ(OpenDataTrack(mixed.string()).track->firstBlock(), 20);
}
