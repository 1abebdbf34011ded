// Checks the real program's command line: its own options, and the drive
// argument that is left once the window toolkit has taken its options.
#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(CommandLine, OwnOptionsPrintAndEnd)
{
    TempDir dir;
    const RunResult help = RunProgram({RIVO_BINARY, "--help"}, dir.str());
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("Usage: rivo [DRIVE]"), std::string::npos) << help.output;
    const RunResult version = RunProgram({RIVO_BINARY, "--version"}, dir.str());
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output.rfind("rivo ", 0), 0u) << version.output;
    const RunResult unknown = RunProgram({RIVO_BINARY, "--frobnicate"}, dir.str());
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.output.find("unknown option --frobnicate"), std::string::npos) << unknown.output;
}

TEST(CommandLine, ToolkitOptionsAreNotPartOfTheDriveArgument)
{
    TempDir dir;
    dir.write("disc/GAME.DAT", std::string(7, 'x'));
    std::filesystem::create_directories(dir.path() / "wine/dosdevices");
    std::filesystem::create_symlink(dir.path() / "disc", dir.path() / "wine/dosdevices/e:");
    std::string database = "0,0,\"Audio CD\",\"\",\"\",\"\",\"D:\\\",\"\"\r\n";
    for (int record = 2; record <= 9; ++record)
        database += "0,0,\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
    database += "0,0,\"Game\",\"" + std::string(RIVO_TEST_TOOLS_DIR) + "/recorder D:\\GAME.DAT\",\"\",\"\",\"\",\" 7\"\r\n";
    dir.write("start/RIVO.DAT", database);
    std::string tips = "0,\"one\",6\r\n";
    for (int tip = 2; tip <= 6; ++tip)
        tips += "0,\"tip\",0\r\n";
    dir.write("start/RIVO.TIP", tips);

    const std::string start = (dir.path() / "start").string();
    const RunResult run = RunProgram({RIVO_BINARY, "-platform", "offscreen", "E"}, start,
                                     {{"WINEPREFIX", (dir.path() / "wine").string()},
                                      {"RIVO_RECORD", (dir.path() / "recorded.txt").string()}});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    for (int i = 0; i < 100 && dir.read("recorded.txt").empty(); ++i)
        std::this_thread::sleep_for(50ms);
    EXPECT_EQ(dir.read("recorded.txt"), start + "|E:\\GAME.DAT\n");
}

} // namespace
