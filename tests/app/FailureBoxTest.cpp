// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks on X, with a window manager (openbox) and without one, and with no
// session bus (so no notification service), that the failure box of a
// start-up whose program does not exist stays until the user answers it:
// from a drive letter, from an image that udisks2 mounts, from a folder.
#include "support/DiscFixtures.h"
#include "support/PrivateBus.h"
#include "support/Process.h"
#include "support/RunFixtures.h"
#include "support/TempDir.h"
#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

// The visible windows whose title begins with `name`, by their ids.
std::vector<std::string> WindowsTitled(const std::string& name, const std::map<std::string, std::string>& x)
{
    std::vector<std::string> titled;
    std::istringstream ids(RunProgram({"xdotool", "search", "--onlyvisible", "--name", "^" + name}, "/", x).output);
    for (std::string id; ids >> id;)
        if (RunProgram({"xdotool", "getwindowname", id}, "/", x).output.rfind(name, 0) == 0)
            titled.push_back(id);
    return titled;
}

// The failure box is titled with what failed.
constexpr const char* BoxTitle = "Rivo: could not start ";

class FailureBox : public ::testing::TestWithParam<bool> {};

TEST_P(FailureBox, StaysUntilAnsweredOnEveryPath)
{
    const bool withWindowManager = GetParam();
    if (!HaveProgram("Xvfb") || !HaveProgram("xdotool") || (withWindowManager && !HaveProgram("openbox")))
        GTEST_SKIP() << "needs Xvfb, xdotool and openbox";
    TempDir dir;
    PrivateBus bus(dir.path() / "bus");
    if (!bus.ready() || !bus.startUdisks())
        GTEST_SKIP() << "needs dbus-daemon and python3-dbusmock";

    // E: an image udisks2 mounts; F: the same files as a folder.
    dir.write("disc/RUN.TXT", "1234567890");
    const fs::path image = MakeIsoImage(dir.path() / "disc", "GAMEDISC", dir.path() / "game.iso");
    const fs::path mounted = dir.path() / "media/GAMEDISC";
    fs::create_directories(mounted);
    fs::copy(dir.path() / "disc", mounted);
    ASSERT_TRUE(bus.mock({"loop", mounted.string()}));
    MakeDosdevices(dir.path() / "wine", {{"e::", image.string()}, {"f:", (dir.path() / "disc").string()}});

    std::map<std::string, std::string> offscreen = OffscreenRunEnvironment(dir);
    offscreen["DBUS_SYSTEM_BUS_ADDRESS"] = bus.environment().at("DBUS_SYSTEM_BUS_ADDRESS");
    offscreen["DBUS_SESSION_BUS_ADDRESS"] = "";
    dir.write("start/RIVO.TIP", TipsTurnedOff());
    std::string database = FixedRecords();
    for (const char* drive : {"E", "F"}) {
        const RunResult identity = RunProgram({RIVO_BINARY, "--identify", drive}, dir.str(), offscreen);
        ASSERT_EQ(identity.exitCode, 0) << identity.output;
        const std::string line = identity.output.substr(0, identity.output.find('\n'));
        const std::size_t comma = line.find(',');
        database += DatabaseRecord(line.substr(0, comma), 0, "Game", "D:\\NOSUCH.EXE", "", line.substr(comma + 1));
    }
    dir.write("start/RIVO.DAT", database);

    VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::map<std::string, std::string> x = {{"DISPLAY", display.name()}, {"HOME", dir.str()}};
    std::unique_ptr<Process> windowManager;
    if (withWindowManager) {
        windowManager = StartOpenbox(dir, x);
        ASSERT_TRUE(windowManager) << "openbox did not start";
    }
    std::map<std::string, std::string> env = offscreen;
    env["QT_QPA_PLATFORM"] = "xcb";
    env["DISPLAY"] = display.name();

    for (const std::string& argument : {std::string("F"), std::string("E"), (dir.path() / "disc").string()}) {
        const fs::path log = dir.path() / "rivo.log";
        fs::remove(log);
        Process rivo({RIVO_BINARY, argument}, (dir.path() / "start").string(), env, log.string());
        std::vector<std::string> boxes;
        ASSERT_TRUE(WaitFor([&] { return !(boxes = WindowsTitled(BoxTitle, x)).empty(); }))
            << argument << ": no failure box\n" << dir.read("rivo.log");
        // The failure was told before the box came up: nothing but the
        // answer ends it now.
        EXPECT_EQ(rivo.wait(0ms), std::nullopt) << argument << ": the box went by itself\n" << dir.read("rivo.log");
        EXPECT_EQ(WindowsTitled(BoxTitle, x), boxes) << argument;
        ASSERT_EQ(RunProgram({"xdotool", "windowfocus", "--sync", boxes.front()}, "/", x).exitCode, 0);
        RunProgram({"xdotool", "key", "Return"}, "/", x);
        EXPECT_EQ(rivo.wait(30s), std::optional<int>(1)) << argument << "\n" << dir.read("rivo.log");
        EXPECT_NE(dir.read("rivo.log").find("To correct the command of \"Game\""), std::string::npos) << dir.read("rivo.log");
    }
}

INSTANTIATE_TEST_SUITE_P(X, FailureBox, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "WithOpenbox" : "WithoutWindowManager";
                         });

} // namespace
