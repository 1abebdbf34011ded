// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The real rivo-keep keeping a drive for a program launched from it: the
// program hands over to a child in its session and ends, and the keeper
// follows that child before it gives the drive back.

#include "support/DiscFixtures.h"
#include "support/Process.h"
#include "support/TempDir.h"
#include "support/ViewProcess.h"

#include "platform/linux/LaunchRecord.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <fstream>

using namespace rivo;
namespace fs = std::filesystem;

namespace {

// Whether the process holds a pidfd of `pid` (what the keeper follows).
bool Follows(pid_t keeper, long pid)
{
    const std::string fdinfo = "/proc/" + std::to_string(keeper) + "/fdinfo";
    DIR* folder = ::opendir(fdinfo.c_str());
    if (!folder)
        return false;
    bool found = false;
    while (const dirent* entry = ::readdir(folder)) {
        std::ifstream info(fdinfo + "/" + entry->d_name);
        for (std::string line; std::getline(info, line);)
            if (line == "Pid:\t" + std::to_string(pid))
                found = true;
    }
    ::closedir(folder);
    return found;
}

pid_t Spawn(const std::vector<std::string>& words, bool ownSession, int out = -1)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (out >= 0)
        posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (ownSession)
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    std::vector<std::string> copy = words;
    std::vector<char*> argv;
    for (std::string& word : copy)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ) != 0)
        pid = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

TEST(DriveKeeper, FollowsTheProgramsSessionAfterItEndsAndThenGivesTheDriveBack)
{
    if (const std::string why = FuseUnavailable(); !why.empty())
        GTEST_SKIP() << why;
    TempDir dir;
    fs::create_directories(dir.path() / "run");
    fs::permissions(dir.path() / "run", fs::perms::owner_all);
    fs::create_directories(dir.path() / "wine/dosdevices");
    setenv("XDG_RUNTIME_DIR", (dir.path() / "run").c_str(), 1);
    setenv("WINEPREFIX", (dir.path() / "wine").c_str(), 1);
    dir.write("disc/GAME.TXT", "game");
    const fs::path image = MakeIsoImage(dir.path() / "disc", "GAME", dir.path() / "game.iso");
    const fs::path hold = dir.write("hold", "");
    const fs::path childFile = dir.path() / "child.pid";

    // The launched program: a session leader that starts a child and ends.
    const pid_t leader = Spawn({"/bin/sh", "-c",
                                "(while [ -e " + ShellQuoted(hold.string()) + " ]; do sleep 0.05; done) & echo $! > " +
                                    ShellQuoted(childFile.string()) + "; exec sleep 600"},
                               true);
    ASSERT_GT(leader, 0);
    ASSERT_TRUE(WaitFor([&] { return fs::exists(childFile) && fs::file_size(childFile) > 0; }));
    const long child = std::stol(dir.read("child.pid"));
    ASSERT_TRUE(RecordLaunch('E', leader, image.string()));

    int out[2];
    ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
    const std::string keeperProgram = (fs::path(RIVO_BINARY).parent_path() / "rivo-keep").string();
    const pid_t keeper = Spawn({keeperProgram, "E", image.string(), "0"}, true, out[1]);
    ::close(out[1]);
    char ready[6] = {};
    ASSERT_EQ(::read(out[0], ready, sizeof ready), 6);
    ::close(out[0]);
    const fs::path dosdevices = dir.path() / "wine/dosdevices";
    EXPECT_EQ(dir.read("wine/dosdevices/e:/GAME.TXT"), "game");
    ASSERT_TRUE(WaitFor([&] { return Follows(keeper, leader); }));

    // The leader ends (its shell killed): the keeper follows the child left in its session.
    ::kill(leader, SIGKILL);
    ::waitpid(leader, nullptr, 0);
    EXPECT_TRUE(WaitFor([&] { return Follows(keeper, child); })) << "the keeper did not follow the session's child";
    EXPECT_EQ(dir.read("wine/dosdevices/e:/GAME.TXT"), "game");

    // The child ends: the keeper gives the drive back and ends.
    fs::remove(hold);
    int status = -1;
    EXPECT_EQ(::waitpid(keeper, &status, 0), keeper);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(EntriesOf(dosdevices), std::vector<std::string>());
    const std::optional<LaunchRecord> record = ReadLaunchRecord('E');
    EXPECT_TRUE(!record || record->keeper == 0);
    for (const std::string& name : EntriesOf(dir.path() / "run/rivo"))
        EXPECT_EQ(name.rfind("view-", 0), std::string::npos) << name << " stayed";
}

} // namespace
