// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks how discs that belong together are found: the disc number in the
// names real collections use, the set around a started disc in a folder, a
// playlist's lines (and every way a playlist is refused), a later disc's
// title.
#include "core/DiscSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace rivo;

namespace {

TEST(DiscSet, TheDiscNumberOfNamesAsCollectionsWriteThem)
{
    struct Case {
        const char* name;
        int number;   // 0: no disc number
    };
    // The number must follow "disc", "disk" or "cd" standing as a word of its own: "Abcd2" has
    // none, and neither has the "CD" of "CD Games", so the later "(Disc 2)" counts. Zero and three
    // digits are no disc numbers, and the year and the "of 4" are not mistaken for one.
    const Case cases[] = {
        {"Saga (Disc 1).cue", 1},
        {"Saga (USA) (Disc 2).cue", 2},
        {"Saga (1996)(Publisher)(Disc 3 of 4).iso", 3},
        {"Saga [Disc 2].iso", 2},
        {"Saga - Disc 4.nrg", 4},
        {"Saga (Disk 2).toc", 2},
        {"SAGA_CD1.iso", 1},
        {"saga-cd2.iso", 2},
        {"Saga CD 3.iso", 3},
        {"disc1.iso", 1},
        {"disc12.cue", 12},
        {"CD Games (Disc 2).cue", 2},
        {"Saga.iso", 0},
        {"Discworld.iso", 0},
        {"Abcd2.iso", 0},
        {"Saga (Disc 0).iso", 0},
        {"Saga (Disc 123).iso", 0},
    };
    for (const Case& c : cases) {
        const auto numbered = NumberedDiscOf(c.name);
        if (c.number == 0) {
            EXPECT_FALSE(numbered) << c.name;
        } else {
            // ASSERT, because the next line reads through the optional.
            ASSERT_TRUE(numbered) << c.name;
            EXPECT_EQ(numbered->number, c.number) << c.name;
        }
    }
    // The set name leaves out the disc number and ignores case, so names that differ only in these
    // belong together.
    EXPECT_EQ(NumberedDiscOf("Saga (Disc 1 of 4).cue")->setName, NumberedDiscOf("SAGA (DISC 3 OF 4).CUE")->setName);
    EXPECT_NE(NumberedDiscOf("Saga (Disc 1).cue")->setName, NumberedDiscOf("Quest (Disc 2).cue")->setName);
}

TEST(DiscSet, TheSetAroundADiscIsItsNumberedSiblingsInOrder)
{
    // The folder is out of order, and its .bin files carry the same numbers as the cue sheets.
    // They must neither join the set nor count as a second disc 2; the .bak file is no disc image.
    const std::vector<std::string> folder = {"Saga (Disc 3).cue", "Saga (Disc 1).cue", "Saga (Disc 2).cue",
                                             "Saga (Disc 2).bin", "Saga (Disc 1).bin", "Quest (Disc 1).cue",
                                             "Quest (Disc 2).cue", "Saga.txt", "Saga (Disc 4).cue.bak"};
    // The result is sorted by disc number and holds the started disc itself.
    EXPECT_EQ(DiscSetAround("Saga (Disc 2).cue", folder),
              (std::vector<std::string> {"Saga (Disc 1).cue", "Saga (Disc 2).cue", "Saga (Disc 3).cue"}));
    EXPECT_EQ(DiscSetAround("Quest (Disc 1).cue", folder),
              (std::vector<std::string> {"Quest (Disc 1).cue", "Quest (Disc 2).cue"}));
    // Alone, unnumbered, or with a number two files share: no set.
    EXPECT_EQ(DiscSetAround("Lone (Disc 1).iso", folder), std::vector<std::string> {"Lone (Disc 1).iso"});
    EXPECT_EQ(DiscSetAround("Saga.iso", folder), std::vector<std::string> {"Saga.iso"});
    // Two names that differ only in case both claim disc 2. Rather than choose one, the answer is
    // the started disc alone.
    EXPECT_EQ(DiscSetAround("SAGA_CD1.iso", {"SAGA_CD1.iso", "SAGA_CD2.iso", "saga_cd2.ISO"}),
              std::vector<std::string> {"SAGA_CD1.iso"});
}

TEST(DiscSet, APlaylistListsItsImagesAndIsRefusedSayingTheLine)
{
    // Comments, empty lines, Windows line ends and blanks around a name are dropped. A folder
    // below the playlist is allowed, and the order of the lines is kept.
    const auto read = ParseDiscPlaylist("#EXTM3U\r\n# Saga\r\nSaga (Disc 1).cue\r\n\r\n  discs/Saga (Disc 2).cue  \r\n");
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.value, (std::vector<std::string> {"Saga (Disc 1).cue", "discs/Saga (Disc 2).cue"}));

    struct Case {
        std::string text;
        std::string error;
    };
    // One bad line refuses the whole playlist, and lines are counted from 1. "sub/../../b.iso"
    // starts inside the folder but climbs one step more than it went down, so the path has to be
    // followed, not just its beginning looked at.
    const Case refused[] = {
        {"a.iso\nhttp://example.invalid/b.iso\n", "line 2 is an address, not a file"},
        {"/home/me/b.iso\n", "line 1 names a file outside the playlist's folder"},
        {"../b.iso\n", "line 1 names a file outside the playlist's folder"},
        {"sub/../../b.iso\n", "line 1 names a file outside the playlist's folder"},
        {"01 Track.mp3\n02 Track.flac\n", "line 1 names a sound file: this is a playlist of music, not of discs"},
        {"readme.txt\n", "line 1 names no disc image (.iso, .cue, .toc or .nrg)"},
        {"# nothing\n\n", "it lists no disc"},
        {"", "it lists no disc"},
    };
    for (const Case& c : refused) {
        const auto parsed = ParseDiscPlaylist(c.text);
        EXPECT_FALSE(parsed.ok()) << c.text;
        EXPECT_EQ(parsed.error, c.error) << c.text;
    }
}

TEST(DiscSet, APlaylistTooLongIsRefusedWithoutReadingItAll)
{
    // One disc more than the 99 allowed, in less than 1 KiB, so the size limit cannot be what
    // refuses it.
    std::string hundredDiscs;
    for (int disc = 1; disc <= 100; ++disc)
        hundredDiscs += "d" + std::to_string(disc) + ".iso\n";
    EXPECT_EQ(ParseDiscPlaylist(hundredDiscs).error, "it lists more than 99 discs");

    // 100,000 lines of 17 bytes are 1,700,000 bytes. They name no disc, so reading them all would
    // end in "it lists no disc"; the error expected shows that the size is judged first.
    std::string hundredThousandLines;
    for (int line = 0; line < 100000; ++line)
        hundredThousandLines += "# a comment line\n";
    EXPECT_EQ(ParseDiscPlaylist(hundredThousandLines).error, "it is larger than a playlist of discs can be (64 KiB)");
}

TEST(DiscSet, ALaterDiscTakesTheFirstDiscsTitleWithItsNumber)
{
    // A disc number already in the title is removed with its brackets, its dash and its "of 4"
    // before the new one is added. An empty title gives "Disc 2" without a blank in front.
    EXPECT_EQ(TitleOfDisc("Saga", 2), "Saga Disc 2");
    EXPECT_EQ(TitleOfDisc("Saga Disc 1", 3), "Saga Disc 3");
    EXPECT_EQ(TitleOfDisc("Saga (Disc 1 of 4)", 4), "Saga Disc 4");
    EXPECT_EQ(TitleOfDisc("Saga - CD1", 2), "Saga Disc 2");
    EXPECT_EQ(TitleOfDisc("", 2), "Disc 2");
}

} // namespace
