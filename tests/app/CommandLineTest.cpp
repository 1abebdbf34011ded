// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the real program's command line: its own options, and the drive
// argument that is left once the window toolkit has taken its options.
#include "support/DiscFixtures.h"
#include "support/Process.h"
#include "support/RunFixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <utility>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(CommandLine, OwnOptionsPrintAndEnd)
{
    TempDir dir;
    const RunResult help = RunProgram({RIVO_BINARY, "--help"}, dir.str());
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("Usage: rivo [DISC]"), std::string::npos) << help.output;
    EXPECT_NE(help.output.find("--first-disc [DISC]"), std::string::npos) << help.output;
    for (std::size_t start = 0, end; (end = help.output.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_LE(end - start, 80u) << help.output.substr(start, end - start);
    const RunResult version = RunProgram({RIVO_BINARY, "--version"}, dir.str());
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output.rfind("rivo ", 0), 0u) << version.output;
    EXPECT_EQ(RunProgram({RIVO_BINARY, "-h"}, dir.str()).output, help.output);
    EXPECT_EQ(RunProgram({RIVO_BINARY, "-V"}, dir.str()).output, version.output);
}

TEST(CommandLine, WrongOptionsAndDrivesAfterThemEndWithStatusTwo)
{
    TempDir dir;
    struct Case {
        std::vector<std::string> words;
        const char* said;
    };
    const Case cases[] = {
        {{"--frobnicate"}, "rivo: unknown option --frobnicate"},
        // Single-dash ones are refused once the toolkit has taken its own.
        {{"-platform", "offscreen", "-x"}, "rivo: unknown option -x"},
        {{"--first-disc", "-platform", "offscreen", "-x"}, "rivo: unknown option -x"},
        {{"--watch", "E"}, "rivo: --watch watches every drive and takes no DISC"},
        {{"--", "E"}, "rivo: name the DISC without -- before it"},
        {{"-platform", "offscreen", "--dats"}, "rivo: --dats needs the FOLDER of dat files"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv = {RIVO_BINARY};
        argv.insert(argv.end(), c.words.begin(), c.words.end());
        const RunResult run = RunProgram(argv, dir.str(), {{"WINEPREFIX", (dir.path() / "wine").string()}});
        EXPECT_EQ(run.exitCode, 2) << c.said << run.output;
        EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
    }
}

// Whichever program answers it, a usage error is one line that shows the
// way to the help, not the help itself.
TEST(CommandLine, AUsageErrorIsOneLineWithTheWayToTheHelp)
{
    TempDir dir;
    const std::vector<std::string> cases[] = {
        {"--frobnicate"},                        // rivo
        {"-platform", "offscreen", "-x"},        // the windows program
        {"--first-disc", "--frobnicate"},        // the windows program
        {"--eject", "EE"},                       // the watcher
    };
    for (const std::vector<std::string>& words : cases) {
        std::vector<std::string> argv = {RIVO_BINARY};
        argv.insert(argv.end(), words.begin(), words.end());
        const RunResult run = RunProgram(argv, dir.str(), OffscreenRunEnvironment(dir));
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_TRUE(run.output.starts_with("rivo: ")) << run.output;
        EXPECT_TRUE(run.output.ends_with(". Try \"rivo --help\".\n")) << run.output;
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    }
    EXPECT_EQ(RunProgram({RIVO_BINARY, "--frobnicate"}, dir.str()).output,
              "rivo: unknown option --frobnicate. Try \"rivo --help\".\n");
}

// A known data disc in drive E whose entry starts the recorder; returns what
// the recorder wrote, once it has.
struct KnownDiscRun {
    RunResult run;
    std::string recorded;
    std::string start;
};

KnownDiscRun RunKnownDisc(const TempDir& dir, const std::string& binary, const std::vector<std::string>& options = {})
{
    LinkGameDiscAsDriveE(dir);
    dir.write("start/RIVO.DAT", FixedRecords() + GameDiscRecord(RecorderCommand("D:\\GAME.DAT")));
    dir.write("start/RIVO.TIP", TipsTurnedOff());

    KnownDiscRun result;
    result.start = (dir.path() / "start").string();
    std::vector<std::string> argv = {binary, "-platform", "offscreen"};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.push_back("E");
    result.run = RunProgram(argv, result.start,
                            {{"WINEPREFIX", (dir.path() / "wine").string()},
                             {"RIVO_RECORD", (dir.path() / "recorded.txt").string()}});
    if (result.run.exitCode == 0)
        WaitFor([&dir] { return !dir.read("recorded.txt").empty(); });
    result.recorded = dir.read("recorded.txt");
    return result;
}

TEST(CommandLine, ToolkitOptionsAreNotPartOfTheDriveArgument)
{
    TempDir dir;
    const KnownDiscRun known = RunKnownDisc(dir, RIVO_BINARY);
    EXPECT_EQ(known.run.exitCode, 0) << known.run.output;
    EXPECT_EQ(known.recorded, known.start + "|E:\\GAME.DAT\n");
}

// The start-up reads its argument as --identify does: a drive letter in any
// spelling is the drive, and a name that exists where Rivo runs (here the
// folder that is drive E's root) is that folder.
TEST(CommandLine, ADriveLetterIsItsDriveAndANameThatExistsIsThatFolder)
{
    // The drive letter of the command is the letter as typed, as with "e".
    const std::pair<const char*, const char*> cases[] = {{"E:", "E"}, {"e:\\", "e"}, {"disc", "E"}};
    for (const auto& [argument, letter] : cases) {
        TempDir dir;
        LinkGameDiscAsDriveE(dir);
        dir.write("data/RIVO.DAT", FixedRecords() + GameDiscRecord(RecorderCommand("D:\\GAME.DAT")));
        dir.write("data/RIVO.TIP", TipsTurnedOff());
        std::map<std::string, std::string> environment = OffscreenRunEnvironment(dir);
        environment["RIVO_HOME"] = (dir.path() / "data").string();
        const RunResult run = RunProgram({RIVO_BINARY, "-platform", "offscreen", argument}, dir.str(), environment);
        for (int i = 0; i < 100 && run.exitCode == 0 && dir.read("recorded.txt").empty(); ++i)
            std::this_thread::sleep_for(50ms);
        EXPECT_EQ(run.exitCode, 0) << argument << ": " << run.output;
        EXPECT_EQ(dir.read("recorded.txt"), dir.str() + "|" + letter + ":\\GAME.DAT\n") << argument;
    }
}

// An image named by its bare name, in the folder Rivo runs in, is that image
// (not drive G): it runs as the first free letter.
TEST(CommandLine, AnImageNamedByItsBareNameRunsAsADrive)
{
    TempDir dir;
    dir.write("content/GAME.DAT", std::string(7, 'x'));
    MakeIsoImage(dir.path() / "content", "GAME", dir.path() / "game.iso");
    // Drive D is taken: the image runs as E.
    std::filesystem::create_directories(dir.path() / "wine/dosdevices");
    std::filesystem::create_symlink(dir.path() / "content", dir.path() / "wine/dosdevices/d:");
    dir.write("data/RIVO.DAT", FixedRecords() + DatabaseRecord("0", 0, "Game", RecorderCommand("D:\\GAME.DAT"), "",
                                                               "\"GAME\",\" 7\""));
    dir.write("data/RIVO.TIP", TipsTurnedOff());
    std::map<std::string, std::string> environment = OffscreenRunEnvironment(dir);
    environment["RIVO_HOME"] = (dir.path() / "data").string();
    environment["DBUS_SYSTEM_BUS_ADDRESS"] = "unix:path=/nonexistent/bus";
    environment["DBUS_SESSION_BUS_ADDRESS"] = "";
    const RunResult run = RunProgram({RIVO_BINARY, "-platform", "offscreen", "game.iso"}, dir.str(), environment);
    for (int i = 0; i < 100 && run.exitCode == 0 && dir.read("recorded.txt").empty(); ++i)
        std::this_thread::sleep_for(50ms);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("drive g"), std::string::npos) << run.output;
    EXPECT_EQ(dir.read("recorded.txt"), dir.str() + "|E:\\GAME.DAT\n") << run.output;
}

TEST(CommandLine, DatFoldersComeBeforeTheDiscAndAKnownDiscStartsAsEver)
{
    TempDir dir;
    dir.write("lists/broken.dat", "not a dat file");
    const KnownDiscRun known = RunKnownDisc(dir, RIVO_BINARY, {"--dats", (dir.path() / "lists").string()});
    EXPECT_EQ(known.run.exitCode, 0) << known.run.output;
    EXPECT_EQ(known.recorded, known.start + "|E:\\GAME.DAT\n");
    EXPECT_EQ(known.run.output.find("broken.dat"), std::string::npos) << "a known disc's start-up reads no dat file";
}

// The windows program is found relative to the executable, wherever the
// pair is moved; without it, or with a broken one, the commands that need
// no window still work, and a window's start says what is wrong.
TEST(CommandLine, WindowsProgramIsFoundRelativeToAMovedInstallation)
{
    TempDir dir;
    const std::filesystem::path binary = dir.path() / "usr/bin/rivo";
    const std::filesystem::path windows = dir.path() / "usr/bin" / RIVO_LIBEXEC_FOLDER / "rivo-windows";
    std::filesystem::create_directories(binary.parent_path());
    std::filesystem::create_directories(windows.parent_path());
    std::filesystem::copy_file(RIVO_BINARY, binary);
    std::filesystem::copy_file(RIVO_WINDOWS_PROGRAM_FILE, windows);

    const KnownDiscRun known = RunKnownDisc(dir, binary.string());
    EXPECT_EQ(known.run.exitCode, 0) << known.run.output;
    EXPECT_EQ(known.recorded, known.start + "|E:\\GAME.DAT\n");

    std::filesystem::remove(windows);
    EXPECT_EQ(RunProgram({binary.string(), "--version"}, dir.str()).exitCode, 0);
    const RunResult missing = RunProgram({binary.string(), "-platform", "offscreen", "E"}, dir.str());
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.output.find("rivo: cannot open its windows"), std::string::npos) << missing.output;
    EXPECT_NE(missing.output.find("rivo-windows is not installed"), std::string::npos) << missing.output;

    // Not a program at all, and a program that may not be run.
    std::ofstream(windows) << "not a program\n";
    for (const auto permissions : {std::filesystem::perms::owner_all, std::filesystem::perms::owner_read}) {
        std::filesystem::permissions(windows, permissions);
        const RunResult broken = RunProgram({binary.string(), "-platform", "offscreen", "E"}, dir.str());
        EXPECT_EQ(broken.exitCode, 1);
        EXPECT_NE(broken.output.find("rivo: cannot open its windows: " + windows.lexically_normal().string() + ": "),
                  std::string::npos) << broken.output;
    }
}

TEST(CommandLine, CommandsWithoutAWindowLoadNoWindowToolkit)
{
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "wine/dosdevices");
    std::filesystem::create_symlink(dir.path(), dir.path() / "wine/dosdevices/e:");
    for (const char* option : {"--help", "--identify"}) {
        // The dynamic loader names every library it opens.
        const RunResult run = RunProgram({RIVO_BINARY, option, "E"}, dir.str(),
                                         {{"LD_DEBUG", "files"}, {"WINEPREFIX", (dir.path() / "wine").string()}});
        EXPECT_EQ(run.exitCode, 0) << option << run.output;
        EXPECT_NE(run.output.find("libcdio"), std::string::npos) << option << run.output;
        EXPECT_EQ(run.output.find("libQt6"), std::string::npos) << option << run.output;
        EXPECT_EQ(run.output.find("rivo-windows"), std::string::npos) << option << run.output;
        // The C++ runtime is the system's shared one, as in every other program.
        EXPECT_NE(run.output.find("libstdc++.so"), std::string::npos) << option << run.output;
    }
}

// The watcher shows no window: it waits on sd-bus and sd-event, with no Qt at all.
TEST(CommandLine, WatcherMapsNoQt)
{
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "wine/dosdevices");
    Process watcher({RIVO_BINARY, "--watch"}, dir.str(),
                    {{"WINEPREFIX", (dir.path() / "wine").string()},
                     {"DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/bus"},
                     {"DBUS_SESSION_BUS_ADDRESS", ""}},
                    (dir.path() / "watch.log").string());
    ASSERT_TRUE(WaitFor([&dir] { return dir.read("watch.log").find("there is no system bus") != std::string::npos; }))
        << dir.read("watch.log");

    std::ifstream mapped("/proc/" + std::to_string(watcher.pid()) + "/maps");
    const std::string maps((std::istreambuf_iterator<char>(mapped)), std::istreambuf_iterator<char>());
    EXPECT_NE(maps.find("rivo-watch"), std::string::npos) << maps;
    EXPECT_NE(maps.find("libsystemd"), std::string::npos) << maps;
    EXPECT_EQ(maps.find("libQt6"), std::string::npos) << maps;
}

} // namespace
