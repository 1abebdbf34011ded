// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The editor shows an audio disc's MusicBrainz and FreeDB ids as text to
// select, and opens the disc id's page only when "Look up online" is chosen.
#include "EditorFixture.h"

#include "support/DiscFixtures.h"
#include "platform/linux/LinuxCdAudioDevice.h"

using namespace rivo;

namespace {

class EditorDiscIdsTest : public EditorTest {
protected:
    TempDir disc;
    DriveTable drives;
    std::unique_ptr<LinuxCdAudioDevice> realCdAudio;

    // The MusicBrainz documentation's example table as a cue image in the audio drive.
    void exampleDisc()
    {
        drives.add({'E', "", MakeAudioCue(disc.path(), "example", 95312,
                                          {{0, 0}, {15213, 0}, {32164, 0}, {46442, 0}, {63264, 0}, {80339, 0}})
                                 .string()});
        realCdAudio = std::make_unique<LinuxCdAudioDevice>(drives);
        fakes.services.cdAudio = realCdAudio.get();
        state.Disc.AudioId = 1234;
    }

    [[nodiscard]] QLabel* ids() const { return editor->findChild<QLabel*>("DiscIds"); }
};

TEST_F(EditorDiscIdsTest, AnAudioDiscShowsItsIdsAndLooksThemUpOnlyWhenAsked)
{
    exampleDisc();
    load(ShippedClasses());
    open();
    ASSERT_NE(ids(), nullptr);
    EXPECT_TRUE(ids()->isVisible());
    EXPECT_EQ(ids()->text(), "MusicBrainz disc ID 49HHV7Eb8UKF3aQiNmu1GR8vKTY-   FreeDB ID 3404f606");
    EXPECT_EQ(ids()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(ids()->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_TRUE(fakes.launcher.launches.empty()) << "nothing is sent before the user asks";

    ASSERT_TRUE(action("mLookUp")->isVisible());
    action("mLookUp")->trigger();
    ASSERT_EQ(fakes.launcher.launches.size(), 1u);
    EXPECT_EQ(fakes.launcher.launches[0].commandLine, "xdg-open https://musicbrainz.org/cdtoc/49HHV7Eb8UKF3aQiNmu1GR8vKTY-");

    // A browser that cannot be started is told.
    fakes.launcher.failWith = "Could not start xdg-open: program not found.";
    action("mLookUp")->trigger();
    EXPECT_EQ(fakes.dialogs.errors,
              std::vector<std::string>{"The disc's MusicBrainz page could not be opened: Could not start xdg-open: program not found."});
}

TEST_F(EditorDiscIdsTest, ADataDiscOrAnUnreadableTableHasNoIds)
{
    dataDisc("MYGAME", {{"SETUP.EXE", 10}});
    load(ShippedClasses());
    open();
    EXPECT_EQ(ids(), nullptr);
    EXPECT_FALSE(action("mLookUp")->isVisible());

    state.Argument.clear();
    state.Disc.AudioId = 1234;   // the fake device reads no table
    open();
    EXPECT_EQ(ids(), nullptr);
    EXPECT_FALSE(action("mLookUp")->isVisible());
}

} // namespace
