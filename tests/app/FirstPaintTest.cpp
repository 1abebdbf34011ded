// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks that on X with a window manager the picture window is painted
// before the disc's program is launched: the window manager maps a window
// only after show() has returned, and a start-up that went straight on
// launched and ended before the window was ever seen.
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
