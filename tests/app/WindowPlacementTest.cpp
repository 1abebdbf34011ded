// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks on X, with a window manager (openbox) and without one, that the
// editor's client area lands where its layout puts it: left 75, ending at
// y 298 above the tips window at 300, whatever frame the window gets.
#include "support/Process.h"
#include "support/RunFixtures.h"
#include "support/TempDir.h"
#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

struct Placed {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The first visible window whose name matches, as xwininfo places its
// client area on the screen.
std::optional<Placed> WindowNamed(const std::string& pattern, const std::map<std::string, std::string>& x)
{
    for (int attempt = 0; attempt < 600; ++attempt) {
        const RunResult found = RunProgram({"xdotool", "search", "--onlyvisible", "--name", pattern}, "/", x);
        std::istringstream ids(found.output);
        std::string id;
        if (ids >> id) {
            const std::string info = RunProgram({"xwininfo", "-id", id}, "/", x).output;
            // xwininfo prints "  Width: 356", one field a line.
            const auto value = [&info](const char* field) {
                const std::size_t at = info.find(std::string(field) + ":");
                if (at == std::string::npos)
                    return -1;
                std::istringstream rest(info.substr(at + std::strlen(field) + 1));
                int number = -1;
                rest >> number;
                return number;
            };
            return Placed {value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height")};
        }
        std::this_thread::sleep_for(50ms);
    }
    return std::nullopt;
}

class WindowPlacement : public ::testing::TestWithParam<bool> {};

} // namespace

TEST_P(WindowPlacement, EditorClientAreaEndsAboveTheTipsWindow)
{
    const bool withWindowManager = GetParam();
    if (!HaveProgram("Xvfb") || !HaveProgram("xdotool") || !HaveProgram("xwininfo")
        || (withWindowManager && !HaveProgram("openbox")))
        GTEST_SKIP() << "needs Xvfb, xdotool, xwininfo and openbox";

    TempDir dir;
    LinkGameDiscAsDriveE(dir);
    dir.write("start/RIVO.DAT", FixedRecords());

    VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::map<std::string, std::string> x = {{"DISPLAY", display.name()}, {"HOME", dir.str()}};
    std::unique_ptr<Process> windowManager;
    if (withWindowManager) {
        windowManager = StartOpenbox(dir, x);
        ASSERT_TRUE(windowManager) << "openbox did not start";
    }

    std::map<std::string, std::string> env = x;
    env["QT_QPA_PLATFORM"] = "xcb";
    env["WINEPREFIX"] = (dir.path() / "wine").string();
    Process rivo({RIVO_BINARY, "E"}, (dir.path() / "start").string(), env);

    // The disc is unknown: the tips window asks, OK opens the editor.
    const std::optional<Placed> tips = WindowNamed("^ORT Tips$", x);
    ASSERT_TRUE(tips) << "no tips window";
    EXPECT_EQ(tips->top, 300);
    RunProgram({"xdotool", "mousemove", "152", "432", "click", "1"}, "/", x);

    const std::optional<Placed> editor = WindowNamed("Entry", x);
    ASSERT_TRUE(editor) << "no editor";
    // The window holds the menu bar above the client area.
    EXPECT_EQ(editor->left, 75);
    EXPECT_EQ(editor->width, 365);
    EXPECT_EQ(editor->top + editor->height, 298);
}

INSTANTIATE_TEST_SUITE_P(X, WindowPlacement, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "WithOpenbox" : "WithoutWindowManager";
                         });
