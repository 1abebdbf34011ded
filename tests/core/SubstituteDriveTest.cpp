// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks that recorded paths move from the default drive to the drive the disc is in, in place.
#include "core/SharedState.h"
#include "core/SubstituteDrive.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

using namespace rivo;

namespace {

SharedState WithDrives(const std::string& defaultDrive, const std::string& drivePath, std::int32_t audioId = 0)
{
    SharedState state;
    DiscRecord settings;
    settings.VolLabel = defaultDrive;
    state.DiscTable.append(settings);
    state.Disc.DrivePath = drivePath;
    state.Disc.AudioId = audioId;
    return state;
}

} // namespace

TEST(SubstituteDrive, RewritesEveryOccurrenceKeepingTheLength)
{
    struct Case {
        std::string defaultDrive;
        std::string drivePath;
        std::int32_t audioId;
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"D:\\", "E:\\", 0, "D:\\GAMES\\RUN.EXE /W", "E:\\GAMES\\RUN.EXE /W"},
        {"D:\\", "E:\\", 0, "d:\\data", "E:\\data"},
        {"d:\\", "E:\\", 0, "D:\\A d:\\B", "E:\\A E:\\B"},
        {"D:\\", "E:\\", 0, "wine D:\\SETUP.EXE /path=D:\\", "wine E:\\SETUP.EXE /path=E:\\"},
        {"D:\\", "E:\\", 0, "D:", "D:"},                        // shorter than the key
        {"D:\\", "E:\\", 0, "C:\\DOS", "C:\\DOS"},
        {"D:\\", "E:\\", 0, "", ""},
        {"", "E:\\", 0, "D:\\RUN.EXE", "D:\\RUN.EXE"},           // no default drive yet
        {"D:\\", "E:\\", 123, "D:\\RUN.EXE", "D:\\RUN.EXE"},     // audio disc
        {"D:\\XTRA", "E:\\", 0, "D:\\RUN", "E:\\RUN"},           // only three characters count
        {"D", "E:\\", 0, "RUN D", "RUN E"},                      // a one-character key matches the last character
        {"D:\\", "E:", 0, "D:\\RUN", "E:\\RUN"},                 // a short DrivePath writes what it has
        {"D:\\", "data:\\", 0, "D:\\RUN", "datRUN"},           // and a long one its first three
        {"D:\\", "E:\\", 0, "XD:\\", "XE:\\"},
        // The scan goes on over rewritten text: the ":A:" written at position 1 puts the key at position 2.
        {"A:\\", ":A:\\", 0, "A:\\\\", "::A:"},
    };
    for (const Case& c : cases) {
        const SharedState state = WithDrives(c.defaultDrive, c.drivePath, c.audioId);
        std::string text = c.text;
        std::string& result = SubstituteDrive(text, state);
        EXPECT_EQ(&result, &text);
        EXPECT_EQ(text, c.expected) << '"' << c.text << "\" with key \"" << c.defaultDrive << '"';
        EXPECT_EQ(text.size(), c.text.size());
    }
}

// A Turkish locale maps 'i' to a letter outside ASCII, or leaves it alone;
// drive letters keep their plain case whatever the locale.
TEST(SubstituteDrive, DriveLetterCaseDoesNotDependOnTheLocale)
{
    const std::string saved = std::setlocale(LC_CTYPE, nullptr);
    TempDir locales;
    bool turkish = std::setlocale(LC_CTYPE, "tr_TR.UTF-8") != nullptr;
    if (!turkish && RunCommand("localedef -i tr_TR -f UTF-8 '" + locales.str() + "/tr_TR.UTF-8' >/dev/null 2>&1") == 0) {
        setenv("LOCPATH", locales.str().c_str(), 1);
        turkish = std::setlocale(LC_CTYPE, "tr_TR.UTF-8") != nullptr;
        unsetenv("LOCPATH");
    }
    if (!turkish)
        GTEST_SKIP() << "no Turkish locale here";

    std::string upperKey = "I:\\GAMES i:\\data";
    std::string lowerKey = upperKey;
    SubstituteDrive(upperKey, WithDrives("I:\\", "E:\\"));
    SubstituteDrive(lowerKey, WithDrives("i:\\", "E:\\"));
    std::setlocale(LC_CTYPE, saved.c_str());

    EXPECT_EQ(upperKey, "E:\\GAMES E:\\data");
    EXPECT_EQ(lowerKey, "E:\\GAMES E:\\data");
}
