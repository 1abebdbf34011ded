// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// An unknown disc is entered in the real program's editor, saved, and
// launched by the next start: rivo runs on a virtual X display and the entry
// is typed with xdotool, as a user would.
#include "support/Process.h"
#include "support/RunFixtures.h"
#include "support/TempDir.h"
#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Counts newlines, so a last line without one is not counted. The text comes back unchanged, which
// lets a caller count and keep it in one step.
std::string Lines(const std::string& text, std::size_t& count)
{
    count = 0;
    for (char c : text)
        count += c == '\n';
    return text;
}

} // namespace

TEST(RoundTrip, UnknownDiscEnteredSavedAndLaunchedNextTime)
{
    if (!HaveProgram("Xvfb") || !HaveProgram("xdotool"))
        GTEST_SKIP() << "needs Xvfb and xdotool";

    TempDir dir;
    const std::string start = (dir.path() / "start").string();
    std::filesystem::create_directories(start);
    dir.write("disc/HELLO.TXT", "0123456789");
    dir.write("disc/DATA.BIN", std::string(32, 'x'));
    std::filesystem::create_directories(dir.path() / "wine/dosdevices");
    // Wine's link for a drive letter: E: is the disc folder.
    std::filesystem::create_symlink(dir.path() / "disc", dir.path() / "wine/dosdevices/e:");

    std::string database;
    database += "0,0,\"Audio CD\",\"xdg-open cdda://\",\"vlc cdda://\",\"\",\"D:\\\",\"\"\r\n";
    for (int record = 2; record <= 9; ++record)
        database += "0,0,\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
    dir.write("start/RIVO.DAT", database);
    // Every tip turned off: tip 4 answers OK unseen, so the editor opens at once.
    dir.write("start/RIVO.TIP", TipsTurnedOff());

    // Declared before both processes, so it is destroyed after them and they never lose their
    // display.
    VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    // The xcb platform puts the editor on the virtual display, where xdotool can reach it.
    // RIVO_RECORD names the file read at the end.
    const std::map<std::string, std::string> env = {
        {"DISPLAY", display.name()},
        {"QT_QPA_PLATFORM", "xcb"},
        {"WINEPREFIX", (dir.path() / "wine").string()},
        {"HOME", dir.str()},
        {"RIVO_RECORD", (dir.path() / "recorded.txt").string()},
    };
    const std::string log = (dir.path() / "rivo.log").string();

    {
        Process rivo({RIVO_BINARY, "E"}, start, env, log);
        ASSERT_TRUE(rivo.started());
        // With --sync the search waits for the window to appear, for at most 20 seconds.
        const RunResult found = RunProgram(
            {"xdotool", "search", "--sync", "--onlyvisible", "--name", "^Rivo Disk Entry$"}, start, env, 20s);
        ASSERT_EQ(found.exitCode, 0) << "the editor did not open\n" << found.output << dir.read("rivo.log");
        const std::string window = found.output.substr(0, found.output.find('\n'));
        // Typed with D:, though the disc is in E:; the last check expects the letter replaced.
        const std::string command = RecorderCommand("D:\\ARG");
        // The typing below names no window and goes to whichever has the focus, so the focus is
        // set first and given a moment to settle.
        ASSERT_EQ(RunProgram({"xdotool", "windowfocus", "--sync", window}, start, env).exitCode, 0);
        std::this_thread::sleep_for(300ms);
        EXPECT_EQ(RunProgram({"xdotool", "type", "--delay", "5", "Round Trip"}, start, env).exitCode, 0);
        EXPECT_EQ(RunProgram({"xdotool", "key", "Tab"}, start, env).exitCode, 0);
        EXPECT_EQ(RunProgram({"xdotool", "type", "--delay", "5", command}, start, env).exitCode, 0);
        // Tab past the directory and the alternate command to "Update and Exit".
        EXPECT_EQ(RunProgram({"xdotool", "key", "--delay", "50", "Tab", "Tab", "Tab", "space"}, start, env).exitCode, 0);
        // The exit must come before RIVO.DAT is read, or the save might not be finished.
        ASSERT_EQ(rivo.wait(20s), std::optional<int>(0)) << dir.read("rivo.log");
    }

    std::size_t before = 0;
    std::size_t after = 0;
    Lines(database, before);
    const std::string saved = Lines(dir.read("start/RIVO.DAT"), after);
    // Nine records before, ten after: one was added, and the check below it shows the old nine
    // kept byte for byte at the front.
    ASSERT_EQ(after, before + 1) << saved;
    EXPECT_EQ(saved.substr(0, database.size()), database);
    EXPECT_NE(saved.find(",\"Round Trip\","), std::string::npos) << saved;

    Process again({RIVO_BINARY, "E"}, start, env, log);
    ASSERT_EQ(again.wait(20s), std::optional<int>(0)) << dir.read("rivo.log");
    // Rivo can exit before the program it launched has written its line, so the file is polled.
    EXPECT_TRUE(WaitFor([&dir] { return !dir.read("recorded.txt").empty(); }));
    // The directory field was left empty, so the folder recorded is the one Rivo was started in.
    EXPECT_EQ(dir.read("recorded.txt"), start + "|E:\\ARG\n");
}
