// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the launch records: their text read back, broken ones refused, and
// whether a recorded program "still runs" for real sessions whose leader
// ends, hands over to a child, or whose number is another process's now.
#include "platform/linux/LaunchRecord.h"
#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace rivo;

namespace {

TEST(LaunchRecord, TextReadsBackAndBrokenTextIsRefused)
{
    const LaunchRecord record {'E', 4242, 987654321, "/home/me/disc 1.iso", {"/home/me/disc 1.iso", "/tmp/b.iso"},
                               "/tmp/b.iso", 77, 12345, "/run/rivo/view-E-77-1"};
    const std::optional<LaunchRecord> back = ParseLaunchRecord(FormatLaunchRecord(record));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->letter, 'E');
    EXPECT_EQ(back->session, 4242);
    EXPECT_EQ(back->started, 987654321u);
    EXPECT_EQ(back->medium, record.medium);
    EXPECT_EQ(back->mounted, record.mounted);
    EXPECT_EQ(back->told, record.told);
    EXPECT_EQ(back->keeper, 77);
    EXPECT_EQ(back->keeperStarted, 12345u);
    EXPECT_EQ(back->view, record.view);
    EXPECT_TRUE(ParseLaunchRecord(FormatLaunchRecord(record) + "later line from a newer Rivo\n"));

    for (const std::string broken : {"", "drive E\nsession 1\n", "drive e\nsession 1\nstarted 2\n",
                                     "drive E\nsession x\nstarted 2\n", "drive E\nsession 1\nstarted 2",
                                     "drive EE\nsession 1\nstarted 2\n", "drive E\nsession 1\nstarted -2\n",
                                     "drive E\nsession 99999999999999999999\nstarted 2\n",
                                     "drive E\nsession 1\nstarted 2\nkeeper 5\n", "drive E\nsession 1\nstarted 2\nkeeper -5 1\n"})
        EXPECT_FALSE(ParseLaunchRecord(broken)) << broken;
    EXPECT_FALSE(ParseLaunchRecord("drive E\nsession 1\nstarted 2\nmedium " + std::string(9000, 'x') + "\n"));
}

unsigned long long StartTime(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    for (int i = 3; i < 22; ++i)
        fields >> field;
    unsigned long long started = 0;
    fields >> started;
    return started;
}

TEST(LaunchRecord, StillRunsWhileAnyProcessOfTheSessionIsLeft)
{
    // A program in a session of its own, as the launcher starts programs.
    const pid_t leader = fork();
    if (leader == 0) {
        setsid();
        // The program hands over to a child of its own and ends.
        if (fork() == 0) {
            sleep(30);
            _exit(0);
        }
        _exit(0);
    }
    usleep(100000);
    LaunchRecord record {'E', leader, StartTime(leader), "/x.iso", {}, {}, 0, 0, {}};
    int status = 0;
    waitpid(leader, &status, 0);
    EXPECT_TRUE(StillRuns(record)) << "its child still runs in the session";

    // Ending the session's last process ends the program.
    kill(-leader, SIGKILL);
    EXPECT_TRUE(WaitFor([&record] { return !StillRuns(record); }));

    // A process that is not the recorded one, under the recorded number.
    const LaunchRecord reused {'E', getpid(), StartTime(getpid()) + 1, "/x.iso", {}, {}, 0, 0, {}};
    EXPECT_FALSE(StillRuns(reused)) << "this test's process is in another session";
    EXPECT_FALSE(StillRuns(LaunchRecord {'E', 0, 0, "", {}, {}, 0, 0, {}}));
}

TEST(LaunchRecord, RecordsLiveInTheRuntimeFolderAndAreFoundByDriveOrMedium)
{
    TempDir dir;
    const char* before = std::getenv("XDG_RUNTIME_DIR");
    const std::string saved = before ? before : "";
    setenv("XDG_RUNTIME_DIR", dir.str().c_str(), 1);

    ASSERT_TRUE(RecordLaunch('e', getpid(), "/discs/one.iso"));
    NoteMountedImage('E', "/discs/one.iso");
    NoteMountedImage('E', "/discs/one.iso");
    const std::optional<LaunchRecord> read = ReadLaunchRecord('E');
    ASSERT_TRUE(read);
    EXPECT_EQ(read->mounted, std::vector<std::string> {"/discs/one.iso"}) << "listed once";
    // This test's own process is no session leader, yet it is the process recorded.
    EXPECT_TRUE(RunningFrom('E'));
    EXPECT_TRUE(RunningFromMedium("/discs/one.iso"));
    EXPECT_FALSE(RunningFromMedium("/discs/two.iso"));
    EXPECT_FALSE(RunningFrom('F'));
    EXPECT_FALSE(RecordLaunch('1', getpid(), "/x"));
    EXPECT_FALSE(RecordLaunch('F', getpid(), "/two\nlines"));

    setenv("XDG_RUNTIME_DIR", "relative/path", 1);
    EXPECT_EQ(LaunchRecordFolder(), "");
    if (before)
        setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
}

} // namespace
