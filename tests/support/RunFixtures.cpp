// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "RunFixtures.h"

#include <chrono>
#include <filesystem>
#include <thread>

// Prepares what a run of the real program needs: a window manager, an environment, data files and
// a disc. The pieces agree through paths under one TempDir: the environment's Wine prefix is the
// folder in which drive E is linked, and the 7-byte file on that disc matches the size text in its
// record. The data files are built as plain text with CRLF line ends. Program lookup asks the
// shell, so a name is given as one plain word.
bool HaveProgram(const char* name)
{
    return RunProgram({"sh", "-c", std::string("command -v ") + name}, "/").exitCode == 0;
}

std::unique_ptr<Process> StartOpenbox(const TempDir& dir, const std::map<std::string, std::string>& x)
{
    // openbox runs its start-up command once it manages the screen.
    const std::filesystem::path ready = dir.path() / "wm-ready";
    auto windowManager = std::make_unique<Process>(std::vector<std::string> {"openbox", "--startup", "touch " + ready.string()},
                                                   dir.str(), x);
    if (!WaitFor([&ready] { return std::filesystem::exists(ready); }))
        return nullptr;
    return windowManager;
}

std::string FixedRecords()
{
    std::string records = "0,0,\"Audio CD\",\"\",\"\",\"\",\"D:\\\",\"\"\r\n";
    for (int record = 2; record <= 9; ++record)
        records += "0,0,\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
    return records;
}

std::string TipsTurnedOff()
{
    // The first line ends in 6, and with tips 2 to 6 below it the text has six lines.
    std::string tips = "0,\"one\",6\r\n";
    for (int tip = 2; tip <= 6; ++tip)
        tips += "0,\"tip\",0\r\n";
    return tips;
}

std::map<std::string, std::string> OffscreenRunEnvironment(const TempDir& dir)
{
    std::filesystem::create_directories(dir.path() / "run");
    // Set explicitly because the umask decides the mode of a new folder, while a runtime folder
    // has to be open to its owner alone.
    std::filesystem::permissions(dir.path() / "run", std::filesystem::perms::owner_all);
    return {{"QT_QPA_PLATFORM", "offscreen"},
            {"XDG_RUNTIME_DIR", (dir.path() / "run").string()},
            {"WINEPREFIX", (dir.path() / "wine").string()},
            {"HOME", dir.str()},
            {"RIVO_RECORD", (dir.path() / "recorded.txt").string()}};
}

void LinkGameDiscAsDriveE(const TempDir& dir)
{
    dir.write("disc/GAME.DAT", std::string(7, 'x'));
    std::filesystem::create_directories(dir.path() / "wine/dosdevices");
    // Wine finds drive letters as links in dosdevices, so e: leads to the disc folder. An existing
    // link makes this throw, so call it once for each folder.
    std::filesystem::create_symlink(dir.path() / "disc", dir.path() / "wine/dosdevices/e:");
}

std::string DatabaseRecord(const std::string& id, int cls, const std::string& title, const std::string& command,
                           const std::string& dir, const std::string& key)
{
    // Nothing is escaped, so the texts must hold no quotes, and key brings its own. The fifth
    // field stays empty. GameDiscRecord("run") gives 0,0,"Game","run","","",""," 7".
    return id + "," + std::to_string(cls) + ",\"" + title + "\",\"" + command + "\",\"\",\"" + dir + "\"," + key + "\r\n";
}

std::string RecorderCommand(const std::string& arguments)
{
    const std::string recorder = std::string(RIVO_TEST_TOOLS_DIR) + "/recorder";
    // Without arguments no trailing space is left on the command.
    return arguments.empty() ? recorder : recorder + " " + arguments;
}

std::string GameDiscRecord(const std::string& command)
{
    return DatabaseRecord("0", 0, "Game", command, "", "\"\",\" 7\"");
}
