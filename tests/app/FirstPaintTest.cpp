// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks that on X with a window manager the picture window is painted
// before the disc's program is launched: the window manager maps a window
// only after show() has returned, and a start-up that went straight on
// launched and ended before the window was ever seen; and that a folder
// drive's window is painted once, with its title.
#include "support/Process.h"
#include "support/RunFixtures.h"
#include "support/TempDir.h"
#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

bool WaitForFile(const TempDir& dir, const std::string& name)
{
    return WaitFor([&] { return std::filesystem::exists(dir.path() / name); });
}

} // namespace

TEST(FirstPaint, KnownDiscIsLaunchedOnlyOnceTheWindowHasBeenPainted)
{
    if (!HaveProgram("Xvfb") || !HaveProgram("openbox"))
        GTEST_SKIP() << "needs Xvfb and openbox";

    TempDir dir;
    LinkGameDiscAsDriveE(dir);
    dir.write("start/RIVO.DAT", FixedRecords() + GameDiscRecord(RecorderCommand("")));

    VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::map<std::string, std::string> x = {{"DISPLAY", display.name()}, {"HOME", dir.str()}};
    const std::unique_ptr<Process> windowManager = StartOpenbox(dir, x);
    ASSERT_TRUE(windowManager) << "openbox did not start";

    std::map<std::string, std::string> env = x;
    env["QT_QPA_PLATFORM"] = "xcb";
    env["WINEPREFIX"] = (dir.path() / "wine").string();
    env["RIVO_RECORD"] = (dir.path() / "recorded.txt").string();
    // The toolkit tells each flush of a window to the screen.
    env["QT_LOGGING_RULES"] = "qt.widgets.painting=true";
    const RunResult run = RunProgram({RIVO_BINARY, "E"}, (dir.path() / "start").string(), env);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(WaitForFile(dir, "recorded.txt")) << "the disc's program did not start";

    // The whole picture, flushed before the program ended (and so before
    // the launch, its last step).
    EXPECT_NE(run.output.find("Flushing QRegion(0,0 355x228) of rivo::TitleWindow"), std::string::npos) << run.output;
}

// A disc a folder (or an image) holds is looked up before its window shows,
// so the one frame the window is painted in holds the disc's title: the
// toolkit flushes the title window once, whole.
TEST(FirstPaint, AFolderDrivesWindowIsPaintedOnceWithItsTitle)
{
    TempDir dir;
    LinkGameDiscAsDriveE(dir);
    dir.write("start/RIVO.DAT", FixedRecords() + GameDiscRecord(RecorderCommand("")));
    std::map<std::string, std::string> env = {{"HOME", dir.str()}};
    env["WINEPREFIX"] = (dir.path() / "wine").string();
    env["RIVO_RECORD"] = (dir.path() / "recorded.txt").string();
    env["QT_LOGGING_RULES"] = "qt.widgets.painting=true";
    const RunResult run = RunProgram({RIVO_BINARY, "E"}, (dir.path() / "start").string(), env);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(WaitForFile(dir, "recorded.txt")) << "the disc's program did not start";

    std::size_t flushes = 0;
    for (std::size_t at = run.output.find("Flushing QRegion("); at != std::string::npos;
         at = run.output.find("Flushing QRegion(", at + 1)) {
        const std::size_t lineEnd = run.output.find('\n', at);
        if (run.output.substr(at, lineEnd - at).find("rivo::TitleWindow") != std::string::npos)
            ++flushes;
    }
    EXPECT_EQ(flushes, 1u) << run.output;
    EXPECT_NE(run.output.find("Flushing QRegion(0,0 355x228) of rivo::TitleWindow"), std::string::npos) << run.output;
}
