// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the dosdevices watch on a real folder with real links: what is there
// at the start is left alone, a disc image linked as a drive's medium is one
// change however often it is re-linked in a burst, a target that is no disc
// is never a new medium, a medium taken out of a drive that keeps its root
// is told (a drive emptied whole is not), the same link set aside and put
// back is no new medium, and a folder made after the watch started is
// watched from then on.
#include "watch/DosdevicesWatch.h"

#include "support/DiscFixtures.h"
#include "support/TempDir.h"

#include <systemd/sd-event.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

using namespace rivo;
namespace fs = std::filesystem;

namespace {

class DosdevicesWatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GE(sd_event_new(&events), 0);
        dir.write("disc/RUN.TXT", "x");
        image = MakeIsoImage(dir.path() / "disc", "WATCHED", dir.path() / "disc.iso");
        folder = dir.path() / "prefix" / "dosdevices";
    }
    void TearDown() override { sd_event_unref(events); }

    void watch()
    {
        watcher = std::make_unique<DosdevicesWatch>(events, folder.string(),
                                                    [this](const DosdevicesWatch::Change& change) { changes.push_back(change); });
    }

    // Runs the loop until the condition holds, for at most 10 s.
    template <typename Condition>
    bool runUntil(Condition condition)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition() && std::chrono::steady_clock::now() < end)
            sd_event_run(events, 50000);
        return condition();
    }

    // Runs the loop until it has been idle for the watch's whole quiet and
    // burst time, so that a change it would tell has been told: the timer it
    // arms for a change is then no longer pending.
    void runUntilIdle()
    {
        for (int round = 0; round < 200; ++round) {
            if (sd_event_run(events, 400000) == 0)
                return;
        }
    }

    void link(const std::string& name, const fs::path& target)
    {
        const fs::path entry = folder / name;
        const fs::path fresh = folder / (name + ".new");
        fs::create_symlink(target, fresh);
        fs::rename(fresh, entry);
    }

    TempDir dir;
    sd_event* events = nullptr;
    fs::path image;
    fs::path folder;
    std::vector<DosdevicesWatch::Change> changes;
    std::unique_ptr<DosdevicesWatch> watcher;
};

TEST_F(DosdevicesWatchTest, ADiscImageLinkedAsAMediumIsOneNewMediumAndWhatWasThereStaysAlone)
{
    fs::create_directories(folder);
    fs::create_symlink(image, folder / "d::");
    watch();
    runUntilIdle();
    EXPECT_TRUE(changes.empty()) << "the drive linked before the watch started was told";

    link("e::", image);
    ASSERT_TRUE(runUntil([&] { return !changes.empty(); }));
    runUntilIdle();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].letter, 'E');
    EXPECT_EQ(changes[0].medium, image.string());
    EXPECT_TRUE(changes[0].newMedium);
}

// A drive's keeper sets x:: aside while its view holds the drive and puts
// the same link back after: the watcher starts nothing for it. A link to
// another image is a disc put in.
TEST_F(DosdevicesWatchTest, TheSameLinkSetAsideAndPutBackIsNoNewMedium)
{
    fs::create_directories(folder);
    fs::create_symlink(image, folder / "e::");
    watch();
    fs::rename(folder / "e::", folder / "e::.rivo-aside");
    fs::create_symlink(dir.path() / "disc", folder / "e:");
    runUntilIdle();
    fs::remove(folder / "e:");
    fs::rename(folder / "e::.rivo-aside", folder / "e::");
    runUntilIdle();
    for (const DosdevicesWatch::Change& change : changes)
        EXPECT_FALSE(change.newMedium) << "the disc put back was taken for a new one";

    const fs::path other = dir.path() / "other.iso";
    fs::copy_file(image, other);
    link("e::", other);
    ASSERT_TRUE(runUntil([&] { return !changes.empty() && changes.back().newMedium; }));
}

TEST_F(DosdevicesWatchTest, ABurstOfRelinksIsOneChange)
{
    fs::create_directories(folder);
    watch();
    for (int round = 0; round < 20; ++round)
        link("e::", image);
    ASSERT_TRUE(runUntil([&] { return !changes.empty(); }));
    runUntilIdle();
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(DosdevicesWatchTest, ATargetThatIsNoDiscIsNeverANewMedium)
{
    fs::create_directories(folder);
    const fs::path fifo = dir.path() / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    watch();
    link("f::", fifo);
    link("g::", "/dev/zero");
    link("h::", dir.path());
    runUntilIdle();
    for (const DosdevicesWatch::Change& change : changes)
        EXPECT_FALSE(change.newMedium) << "drive " << change.letter << " took " << change.medium << " for a disc";
}

TEST_F(DosdevicesWatchTest, AMediumTakenOutOfADriveThatKeepsItsRootIsToldAndAnEmptiedDriveIsNot)
{
    fs::create_directories(folder);
    fs::create_symlink(image, folder / "e::");
    fs::create_symlink(dir.path() / "disc", folder / "e:");
    fs::create_symlink(image, folder / "f::");
    watch();
    fs::remove(folder / "e::");
    fs::remove(folder / "f::");
    ASSERT_TRUE(runUntil([&] { return !changes.empty(); }));
    runUntilIdle();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].letter, 'E');
    EXPECT_EQ(changes[0].medium, "");
    EXPECT_FALSE(changes[0].newMedium);
}

TEST_F(DosdevicesWatchTest, AFolderMadeAfterTheStartIsWatchedFromThen)
{
    watch();
    fs::create_directories(folder);
    // The watch moves down to the new folder once it sees it made.
    runUntilIdle();
    link("e::", image);
    ASSERT_TRUE(runUntil([&] { return !changes.empty(); }));
    EXPECT_EQ(changes.back().letter, 'E');
    EXPECT_TRUE(changes.back().newMedium);
}

} // namespace
