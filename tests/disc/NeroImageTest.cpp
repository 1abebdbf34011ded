// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks where a Nero image's tracks lie (both footers, disc-at-once and
// track-at-once chunks of both widths, cue points, sessions), its CD-TEXT,
// and which chunk is told when the image makes no disc.
#include "disc/NeroImage.h"
#include "support/ImageLayouts.h"

#include <gtest/gtest.h>

using namespace rivo;

namespace {

// A CD-TEXT pack: its type, track, the 12 bytes of text; no CRC.
std::string Pack(unsigned char type, unsigned char track, const std::string& text)
{
    // The type and track are followed by two zero bytes, which makes a four-byte header; with the
    // text and the two zero bytes in the CRC's place a pack is 18 bytes.
    std::string pack = {char(type), char(track), '\0', '\0'};
    // Twelve NULs are added before the cut, so short text is padded and long text shortened:
    // "Band" becomes four letters and eight NULs.
    pack += (text + std::string(12, '\0')).substr(0, 12);
    return pack + std::string(2, '\0');
}

// Builds one 32-byte track entry: offset and length in 64 bits each, mode and start sector in 32
// bits each, then eight zero bytes. The offset and length count bytes in the image, while the
// start counts sectors on the disc.
std::string Etn2(std::uint64_t offset, std::uint64_t length, std::uint32_t mode, std::uint32_t start)
{
    return BigEndian64(offset) + BigEndian64(length) + BigEndian32(mode) + BigEndian32(start) + BigEndian64(0);
}

} // namespace

TEST(NeroImage, TracksLieWhereTheChunksSay)
{
    TempDir dir;
    // The audio takes 300 * 2352 = 705600 bytes, so the data track's first block lies at that
    // offset in every image built from this body.
    const std::string body = AudioFrames(300) + std::string(100 * 2048, 'd');
    // Disc-at-once, two sessions: an audio track with a held pregap, then
    // a cooked data track at its cue point after the gap between sessions.
    const std::string dao = Nero5Image(
        body, NeroCues(true, {{1, 10}, {2, 300 + 11400}}) + NeroDao(true, 1, {{0, 10 * 2352, 300 * 2352, 2352, 7}}) +
                  NeroDao(true, 2, {{300 * 2352, 300 * 2352, 300 * 2352 + 100 * 2048, 2048, 0}}) +
                  NeroChunk("SINF", BigEndian32(1)) + NeroChunk("SINF", BigEndian32(1)) +
                  NeroChunk("CDTX", Pack(0x80, 0, std::string("Album\0One", 9)) + Pack(0x81, 0, "Band")));
    DiscTableRead read = ReadNeroImage(dir.write("dao.nrg", dao).string());
    ASSERT_TRUE(read.table) << read.problem;
    ASSERT_EQ(read.table->tracks.size(), 2u);
    // Both references point into read.table, so they must not be used once read is assigned again
    // in the loop below.
    const DiscTrack& audio = read.table->tracks[0];
    const DiscTrack& data = read.table->tracks[1];
    // The entry's pregap begins at byte 0, its track at 10 * 2352 and its end at 300 * 2352. That
    // leaves 10 sectors of pregap and (300 - 10) = 290 of track.
    EXPECT_EQ(std::tuple(audio.start, audio.pregap, audio.length, audio.fileOffset, audio.kind, audio.session),
              std::tuple(10, 10, 290, 10 * 2352, TrackKind::Audio, 1));
    // The start comes from the cue point, 300 + 11400 = 11700, since the file's bytes run on
    // without the gap. The length is 100 * 2048 bytes divided by the entry's own sector size.
    EXPECT_EQ(std::tuple(data.start, data.length, data.fileOffset, data.sectorBytes, data.kind, data.session),
              std::tuple(300 + 11400, 100, 300 * 2352, 2048, TrackKind::Mode1, 2));
    EXPECT_EQ(read.table->leadOut, 300 + 11400 + 100);
    // One title pack names both the album and track 1: it starts at track 0, and the NUL after
    // "Album" moves on to the next track. The explicit length of 9 in the fixture keeps that NUL
    // in the string.
    EXPECT_EQ(read.table->title, "Album");
    EXPECT_EQ(read.table->performer, "Band");
    EXPECT_EQ(audio.title, "One");

    // Track-at-once, the older footer, 64-bit entries; then the same disc
    // with 32-bit ones and an MSF cue table.
    for (const std::string& image :
         {NeroImage(body, NeroChunk("ETN2", Etn2(0, 300 * 2352, 7, 0) + Etn2(300 * 2352, 100 * 2048, 0, 300))),
          NeroImage(body, NeroChunk("ETNF", NeroTrack(0, 300 * 2352, 7, 0) + NeroTrack(300 * 2352, 100 * 2048, 0, 300)) +
                              NeroCues(false, {{1, 0}, {2, 300}}))}) {
        read = ReadNeroImage(dir.write("tao.nrg", image).string());
        ASSERT_TRUE(read.table) << read.problem;
        // The last value is the lead-out: 300 audio sectors and 100 data sectors end at 400.
        EXPECT_EQ(read.table->starts(), (std::vector<std::int64_t> {0, 300, 400}));
        EXPECT_EQ(read.table->tracks[1].sectorBytes, 2048);
        EXPECT_EQ(read.table->tracks[1].fileOffset, 300 * 2352);
    }
}

TEST(NeroImage, AnImageThatMakesNoDiscIsToldByItsChunk)
{
    TempDir dir;
    const std::string body = AudioFrames(100);
    // A valid table whose one audio track covers the body exactly, so that a case adding to it
    // fails for what it adds and not for the track.
    const std::string track = NeroChunk("ETNF", NeroTrack(0, 100 * 2352, 7, 0));
    struct Case {
        std::string image;
        std::string where;
    };
    // The images built without NeroImage give body.size() as the footer's offset, which is where
    // their chunks begin. In the DAOX case the bytes 1 and 5 promise tracks 1 to 5, but only one
    // 42-byte entry follows. In the last case the same track is listed twice, so the second starts
    // at sector 0 while the first runs to 100.
    const std::vector<Case> cases = {
        {"", "the footer, which is missing"},
        {body, "the footer, which is neither NER5 nor NERO"},
        {body + "NERO" + BigEndian32(1 << 30), "the footer, which points past the image's end"},
        {NeroImage(body, track + NeroChunk("MTYP", std::string((4 << 20) + 1, '\0'))),
         "the footer, whose chunk table would be larger than 4 MiB"},
        {body + track + "NERO" + BigEndian32(std::uint32_t(body.size())), "the chunk table, which ends without END!"},
        {body + "ETNF" + BigEndian32(1000) + "END!" + BigEndian32(0) + "NERO" + BigEndian32(std::uint32_t(body.size())),
         "the ETNF chunk, which runs past the chunk table"},
        {NeroImage(body, NeroChunk("SINF", BigEndian32(1))), "its chunks, which list no track"},
        {NeroImage(body, track + NeroChunk("SINF", BigEndian32(2))), "the SINF chunk: its track counts are not the tracks listed"},
        {NeroImage(body, NeroChunk("ETNF", NeroTrack(0, 200 * 2352, 7, 0))), "the ETNF chunk: track 1 lies outside the image's data"},
        {NeroImage(body, NeroChunk("ETNF", NeroTrack(0, 100 * 2352, 9, 0))), "the ETNF chunk: track 1's mode is unknown"},
        {NeroImage(body, NeroChunk("ETNF", std::string(21, '\0'))), "the ETNF chunk: its tracks are not listed whole"},
        {NeroImage(body, NeroChunk("DAOX", std::string(20, '\0') + "\x01\x05" + std::string(42, '\0'))),
         "the DAOX chunk: its tracks are not listed whole"},
        {NeroImage(body, NeroDao(false, 1, {{0, 0, 100 * 2352, 2000, 7}})), "the DAOI chunk: track 1's sectors are of no known size"},
        {NeroImage(body, track + NeroChunk("CUEX", std::string(12, '\0'))), "the CUEX chunk: its cue points are not listed whole"},
        {NeroImage(body, track + track), "the ETNF chunk, track 2: the track starts before the previous one ends"},
    };
    for (const Case& c : cases) {
        const DiscTableRead read = ReadNeroImage(dir.write("disc.nrg", c.image).string());
        EXPECT_FALSE(read.table) << c.where;
        // The whole text is compared, so rewording a message in the reader means changing it here
        // too.
        EXPECT_EQ(read.problem, c.where);
    }
}

// A disc-at-once entry may store a track's sectors larger than its mode's,
// the rest padding: the mode says where the user data lies.
TEST(NeroImage, ATracksModeSaysWhereItsDataLiesInLargerSectors)
{
    TempDir dir;
    std::string body;
    // Each sector is 2048 bytes of its own letter, A to T, and 304 bytes of 0xEE, 2352 together. A
    // read that steps or starts wrongly therefore shows padding or another letter.
    for (int i = 0; i < 20; ++i)
        body += std::string(2048, static_cast<char>('A' + i)) + std::string(304, '\xEE');
    const std::string image = NeroImage(body, NeroCues(false, {{1, 0}}) + NeroDao(false, 1, {{0, 0, body.size(), 2352, 0}}));
    const DiscTableRead read = ReadNeroImage(dir.write("padded.nrg", image).string());
    ASSERT_TRUE(read.table) << read.problem;
    // A raw Mode 1 sector of 2352 bytes has its data at 16, after sync and header. Here mode 0
    // puts it at 0 despite the same sector size.
    EXPECT_EQ(read.table->tracks[0].userDataOffset, 0);
    const OpenedDataTrack opened = OpenDataTrack(*read.table);
    ASSERT_TRUE(opened.track) << opened.problem;
    // Filled with a mark that is in neither expected block, so bytes the read leaves alone are
    // noticed.
    std::string blocks(2 * 2048, '?');
    ASSERT_TRUE(opened.track->read(18, 2, blocks.data()));
    // Block 18 is 'A' + 18 = 'S' and block 19 is 'T'; reading two at once also checks the step
    // over the padding between them.
    EXPECT_EQ(blocks, std::string(2048, 'S') + std::string(2048, 'T'));
}
