// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks that a drive's entries are replaced by renamed new links, and that a
// link that cannot be made leaves both entries as they were.
#include "platform/linux/DosdevicesLinks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace rivo;

namespace fs = std::filesystem;

namespace {

class DosdevicesLinks : public ::testing::Test {
protected:
    TempDir dir;
    fs::path folder = dir.path() / "dosdevices";

    void SetUp() override
    {
        fs::create_directories(folder);
        fs::create_symlink("/discs/one.iso", folder / "e::");
        fs::create_symlink("/media/ONE", folder / "e:");
    }

    std::string target(const std::string& entry)
    {
        std::error_code ec;
        return fs::read_symlink(folder / entry, ec).string();
    }

    std::size_t entries()
    {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }
};

TEST_F(DosdevicesLinks, BothEntriesAreReplacedAndNothingElseIsLeft)
{
    fs::create_symlink("/discs/stale.iso", folder / "E::");
    ASSERT_TRUE(ReplaceDriveLinks(folder.string(), 'E', "/discs/two.iso", "/media/TWO").ok());
    EXPECT_EQ(target("e::"), "/discs/two.iso");
    EXPECT_EQ(target("e:"), "/media/TWO");
    EXPECT_FALSE(fs::is_symlink(folder / "E::")) << "an upper-case entry would still name the old disc";
    EXPECT_EQ(entries(), 2u);

    // An image with no folder to mount: no root folder entry.
    ASSERT_TRUE(ReplaceDriveLinks(folder.string(), 'e', "/discs/three.cue", "").ok());
    EXPECT_EQ(target("e::"), "/discs/three.cue");
    EXPECT_FALSE(fs::is_symlink(folder / "e:"));
    EXPECT_EQ(entries(), 1u);

    ASSERT_TRUE(RemoveDriveLinks(folder.string(), 'E').ok());
    EXPECT_EQ(entries(), 0u);
}

TEST_F(DosdevicesLinks, ALinkThatCannotBeMadeLeavesTheDriveAsItWas)
{
    // Something in the way of each new link, one at a time.
    for (const std::string entry : {"e::", "e:"}) {
        const fs::path blocker = folder / (entry + ".rivo-new" + std::to_string(getpid()));
        fs::create_directories(blocker / "full");
        const Result replaced = ReplaceDriveLinks(folder.string(), 'E', "/discs/two.iso", "/media/TWO");
        EXPECT_FALSE(replaced.ok()) << entry;
        EXPECT_NE(replaced.error.find("Could not make " + (folder / entry).string()), std::string::npos) << replaced.error;
        EXPECT_EQ(target("e::"), "/discs/one.iso");
        EXPECT_EQ(target("e:"), "/media/ONE");
        fs::remove_all(blocker);
        EXPECT_EQ(entries(), 2u) << "no new link is left behind";
    }
}

} // namespace
