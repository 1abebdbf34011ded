// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A Windows program (tests/tools/DriveCheck.c, built with MinGW) under
// real Wine, reading a drive that rivo --insert made of an ISO image and of
// a cue/bin image: the drive is a CD-ROM (type 5, CDFS) with the disc's
// label, the serial Wine itself reads from a loop device of the same ISO,
// and the disc's files.
#include "support/DiscFixtures.h"
#include "support/Process.h"
#include "support/RawDataTrack.h"
#include "support/RunFixtures.h"
#include "support/ViewProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::string FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// "key value" lines as a map.
std::map<std::string, std::string> Fields(const std::string& text)
{
    std::map<std::string, std::string> fields;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::size_t blank = line.find(' ');
        if (blank != std::string::npos)
            fields[line.substr(0, blank)] = line.substr(blank + 1);
    }
    return fields;
}

TEST(WineDrive, AWindowsProgramSeesTheImagesDriveAsACdRomWithItsLabelAndSerial)
{
    if (const std::string why = FuseUnavailable(); !why.empty())
        GTEST_SKIP() << why;
    if (RunCommand("command -v wine >/dev/null && command -v x86_64-w64-mingw32-gcc >/dev/null") != 0)
        GTEST_SKIP() << "needs Debian's wine and gcc-mingw-w64-x86-64";
    TempDir dir;
    std::map<std::string, std::string> environment = OffscreenRunEnvironment(dir);
    environment["WINEDEBUG"] = "-all";
    environment["WINEDLLOVERRIDES"] = "mscoree,mshtml=";
    environment["DISPLAY"] = "";
    const fs::path prefix = dir.path() / "wine";
    ASSERT_EQ(RunProgram({"wineboot", "-i"}, dir.str(), environment, 120s).exitCode, 0);
    ASSERT_EQ(RunProgram({"wineserver", "-w"}, dir.str(), environment, 60s).exitCode, 0);
    const fs::path check = dir.path() / "drivecheck.exe";
    ASSERT_EQ(RunCommand("x86_64-w64-mingw32-gcc -O2 -o " + ShellQuoted(check.string()) + " " +
                         ShellQuoted(std::string(RIVO_SOURCE_DIR) + "/tests/tools/DriveCheck.c")),
              0);
    const auto driveSays = [&] {
        const RunResult said = RunProgram({"wine", check.string(), "E:\\"}, dir.str(), environment, 60s);
        EXPECT_EQ(said.exitCode, 0) << said.output;
        return Fields(said.output);
    };

    dir.write("disc/RUN.TXT", "1234567890");
    dir.write("disc/Setup/Data.bin", std::string(5000, 'd'));
    const fs::path iso = MakeIsoImage(dir.path() / "disc", "GAMEDISC", dir.path() / "game.iso", "-J -R");
    dir.write("game.bin", RawDataTrack(FileBytes(iso)));
    const fs::path cue = dir.write("game.cue", "FILE \"game.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n");

    std::string serial;
    for (const fs::path& image : {iso, cue}) {
        SCOPED_TRACE(image.filename().string());
        const RunResult inserted = RunProgram({RIVO_BINARY, "--insert", "E", image.string()}, dir.str(), environment);
        ASSERT_EQ(inserted.exitCode, 0) << inserted.output;
        // The keeper makes the letter a CD-ROM drive through wine reg, once.
        EXPECT_TRUE(WaitFor([&] {
            return FileBytes(prefix / "system.reg").find("\"e:\"=\"cdrom\"") != std::string::npos;
        }, 60s)) << "e: is no cdrom drive in the prefix's registry";
        std::map<std::string, std::string> said = driveSays();
        EXPECT_EQ(said["type"], "5");
        EXPECT_EQ(said["volume"], "1");
        EXPECT_EQ(said["label"], "GAMEDISC");
        EXPECT_EQ(said["fs"], "CDFS");
        EXPECT_EQ(said["file"], "1234567890");
        EXPECT_EQ(said["serial"] + "\n", FileBytes(prefix / "dosdevices/e:/.windows-serial"));
        if (serial.empty())
            serial = said["serial"];
        EXPECT_EQ(said["serial"], serial) << "the same data track, another serial";
        ASSERT_EQ(RunProgram({RIVO_BINARY, "--eject", "E"}, dir.str(), environment).exitCode, 0);
    }

    // Wine's own reading of the disc: a loop device of the ISO as e::.
    if (getuid() != 0)
        return;
    const RunResult loop = RunProgram({"losetup", "-f", "--show", "-r", iso.string()}, dir.str(), environment);
    if (loop.exitCode != 0 || loop.output.rfind("/dev/loop", 0) != 0)
        return;
    const std::string device = loop.output.substr(0, loop.output.find('\n'));
    // Wine reads a drive's devices anew when its server starts again.
    ASSERT_EQ(RunProgram({"wineserver", "-w"}, dir.str(), environment, 60s).exitCode, 0);
    fs::create_symlink(device, prefix / "dosdevices/e::");
    fs::create_symlink(dir.path() / "disc", prefix / "dosdevices/e:");
    std::map<std::string, std::string> said = driveSays();
    RunCommand("losetup -d " + ShellQuoted(device));
    EXPECT_EQ(said["type"], "5");
    EXPECT_EQ(said["label"], "GAMEDISC");
    EXPECT_EQ(said["serial"], serial) << "Wine reads another serial from the disc itself";
}

} // namespace
