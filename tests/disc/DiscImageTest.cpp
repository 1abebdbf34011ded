// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks that a disc image read in the limited child gives what the parse in
// this process gives (track table, data track volume, CD-TEXT title), that
// each image is read once while it stays the same, and that the child's
// answer is taken only whole.
#include "support/DiscFixtures.h"
#include "disc/DiscImage.h"

#include <gtest/gtest.h>

using namespace rivo;

namespace fs = std::filesystem;

// Builds small images of several kinds (cue, bin, toc, nrg) in a temporary folder and compares
// ReadDiscImage, which uses the child, with ParseDiscImage, which works in this process. The other
// tests follow one image through its life: the sentence told when it cannot be read, the fresh
// read after its sheet is replaced or removed, and the encoded answer passed through
// EncodeDiscImage and DecodeDiscImage.
TEST(DiscImage, TheChildReadsWhatThisProcessWouldRead)
{
    TempDir dir;
    fs::create_directories(dir.path() / "content");
    dir.write("content/README.TXT", "read me\n");
    const fs::path iso = MakeIsoImage(dir.path() / "content", "RIPPED", dir.path() / "disc.iso");
    const fs::path dataCue = MakeDataCue(iso, dir.path(), "data");
    const fs::path audioCue = MakeAudioCue(dir.path(), "audio", 300, {{0}, {150, 10}});
    dir.write("titled.bin", std::string(100 * 2352, '\0'));
    const fs::path titledCue = dir.write("titled.cue", "TITLE \"An <b>album</b>\"\nFILE \"titled.bin\" BINARY\n"
                                                       "  TRACK 01 AUDIO\n    TITLE \"First\"\n    INDEX 01 00:00:00\n");
    // The toc names its file by full path, in the quotes its syntax needs.
    const std::string audio = "\"" + (dir.path() / "titled.bin").string() + "\"";
    const fs::path toc = dir.write("disc.toc", "CD_DA\nTRACK AUDIO\nFILE " + audio + " 0 00:01:00\n");
    const fs::path nrg = dir.write("disc.nrg", NeroImage(std::string(200 * 2352, '\0'),
                                                         NeroChunk("ETNF", NeroTrack(0, 200 * 2352, 7, 0)) +
                                                             NeroChunk("SINF", BigEndian32(1))));
    struct Case {
        fs::path image;
        std::size_t tracks;
        bool allAudio;
        // Empty when there is no data volume at all, which is not the same as a volume with an
        // empty label.
        std::optional<std::string> label; // of the data track's volume
        std::optional<std::string> albumTitle;
    };
    const std::vector<Case> cases = {
        {dataCue, 1, false, "RIPPED", std::nullopt},
        {dir.path() / "data.bin", 1, false, "RIPPED", std::nullopt}, // the .bin of a sheet reads the sheet
        {audioCue, 2, true, std::nullopt, std::nullopt},
        {titledCue, 1, true, std::nullopt, "An <b>album</b>"},
        {toc, 1, true, std::nullopt, std::nullopt},
        {nrg, 1, true, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<DiscImageContents> inProcess = ParseDiscImage(c.image.string());
        const std::optional<DiscImageContents> child = ReadDiscImage(c.image.string());
        // Needed before the comparison: if both reads failed, two empty results would compare
        // equal and the case would pass.
        ASSERT_TRUE(child) << c.image;
        EXPECT_EQ(child, inProcess) << c.image;
        EXPECT_EQ(child->audio.size(), c.tracks) << c.image;
        // One entry more than there are tracks, because the last one is where the disc ends.
        EXPECT_EQ(child->starts.size(), c.tracks + 1) << c.image;
        EXPECT_EQ(child->allAudio(), c.allAudio) << c.image;
        EXPECT_EQ(child->dataVolume ? std::optional(child->dataVolume->label) : std::nullopt, c.label) << c.image;
        // Only the sheet's TITLE ahead of its tracks counts, not the track's "First", and markup
        // in it is kept as plain characters.
        EXPECT_EQ(child->albumTitle, c.albumTitle) << c.image;
    }
    const std::optional<DiscImageContents> data = ReadDiscImage(dataCue.string());
    ASSERT_TRUE(data && data->dataVolume && data->dataVolume->rootFiles);
    // The 8 is the length of "read me\n", so the listing comes from the volume inside the raw
    // sectors.
    EXPECT_EQ(*data->dataVolume->rootFiles, (std::vector<IsoFileEntry> {{"README.TXT", 8}}));
    EXPECT_FALSE(ReadDiscImage(iso.string())) << "a plain ISO image is no track sheet";
}

// The sentence tells where the sheet check found an image stops being one.
TEST(DiscImage, AnUnreadableImageIsToldWithWhereItStops)
{
    TempDir dir;
    dir.write("disc.bin", std::string(100 * 2352, '\0'));
    const std::string bin = "\"" + (dir.path() / "disc.bin").string() + "\"";
    struct Case {
        std::string name;
        std::string bytes;
        std::string why;
    };
    const std::vector<Case> cases = {
        {"disc.cue", "FILE \"disc.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n  TRACK 02 CDG\n", "line 4 (TRACK)"},
        {"disc.toc", "CD_ROM_XA\n\nTRACK MODE2\nDATAFILE " + bin + "\n", "line 4 (DATAFILE)"},
        {"disc.toc", "CD_DA\nTRACK AUDIO\n", "its end, without a whole track"},
        {"disc.nrg", NeroImage(std::string(4096, '\0'), NeroChunk("ETNF", NeroTrack(0, 2352, 7, 0)) + NeroChunk("CDTX", std::string(18, '\0'))),
         "the CDTX chunk"},
    };
    for (const Case& c : cases) {
        // Two cases share the name disc.toc, so the second overwrites the first and must be judged
        // by its new bytes, not by an answer kept for that path.
        const std::string image = dir.write(c.name, c.bytes).string();
        EXPECT_FALSE(ReadDiscImage(image)) << c.why;
        EXPECT_EQ(UnreadableImageProblem(image), "\"" + image + "\" is not a readable disc image: " + c.why);
    }
}

TEST(DiscImage, AnImageIsReadAgainOnlyOnceItsSheetChanged)
{
    TempDir dir;
    const fs::path cue = MakeAudioCue(dir.path(), "audio", 300, {{0}, {150}});
    // This first read matters: it gives the reader a result to keep, without which the checks
    // below could not show a stale one.
    ASSERT_EQ(ReadDiscImage(cue.string())->audio.size(), 2u);
    // The same length, another track table, another inode.
    const fs::path replacement = MakeAudioCue(dir.path() / "new", "audio", 300, {{0}, {149}});
    // Renaming over the old sheet swaps the file while path and length stay the same, so neither
    // of these can reveal the change.
    fs::rename(replacement, cue);
    ASSERT_TRUE(ReadDiscImage(cue.string()));
    EXPECT_EQ(ReadDiscImage(cue.string())->starts[1], 149);
    fs::remove(cue);
    // A result kept from before must not outlive the file it was read from.
    EXPECT_FALSE(ReadDiscImage(cue.string()));
}

TEST(DiscImage, OnlyAWholeAnswerIsTaken)
{
    DiscImageContents contents;
    // Two tracks at 0 and 150 and the end at 300, matching the two entries in audio.
    contents.starts = {0, 150, 300};
    contents.audio = {false, true};
    contents.albumTitle = "Title";
    // The closing 3 is the sum of the listed sizes, 1 + 2. Every optional part is filled, so the
    // cuts below fall into each of them.
    contents.dataVolume = IsoVolume {"LABEL", std::vector<IsoFileEntry> {{"A", 1}, {"B", 2}}, 300, 3};
    const std::string answer = EncodeDiscImage(contents);
    EXPECT_EQ(DecodeDiscImage(answer), contents);
    // Tries each proper prefix, from the empty text to one byte short, as a child that ended early
    // might leave it. None may decode to a partial result.
    for (std::size_t length = 0; length < answer.size(); ++length)
        EXPECT_FALSE(DecodeDiscImage(answer.substr(0, length))) << length;
    // Bytes left over after a complete answer also make it invalid.
    EXPECT_FALSE(DecodeDiscImage(answer + "x"));
}
