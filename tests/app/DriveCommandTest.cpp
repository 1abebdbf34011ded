// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the real `rivo --insert` and `rivo --eject`: disc images put in a
// drive of a temporary Wine prefix, served by real FUSE views that the
// drive's real keeper keeps, while the program started from the drive runs
// (the recorder, kept running with its folder on the disc) and when the
// keeper is killed at each step of a change.
#include "support/DiscFixtures.h"
#include "support/PrivateBus.h"
#include "support/Process.h"
#include "support/RunFixtures.h"
#include "support/ViewProcess.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <optional>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class DriveCommandTest : public ::testing::Test {
protected:
    TempDir dir;
    fs::path start = dir.path() / "start";
    fs::path dosdevices = dir.path() / "wine/dosdevices";
    std::map<std::string, std::string> environment = OffscreenRunEnvironment(dir);

    void SetUp() override
    {
        fs::create_directories(dosdevices);
        dir.write("start/RIVO.TIP", TipsTurnedOff());
        environment["DBUS_SYSTEM_BUS_ADDRESS"] = "unix:path=/nonexistent/bus";
        environment["DBUS_SESSION_BUS_ADDRESS"] = "";
    }

    // A known data disc: an ISO image, and the folder its mount shows.
    fs::path disc(const std::string& label)
    {
        dir.write(label + "/" + label + ".TXT", label);
        dir.write("mounts/" + label + "/" + label + ".TXT", label);
        return MakeIsoImage(dir.path() / label, label, dir.path() / (label + ".iso"));
    }

    RunResult rivo(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> argv {RIVO_BINARY};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return RunProgram(argv, start.string(), environment);
    }

    std::string target(const std::string& entry)
    {
        std::error_code ec;
        return fs::read_symlink(dosdevices / entry, ec).string();
    }

    // The drive views' folders in the runtime folder.
    std::vector<std::string> views()
    {
        std::vector<std::string> found;
        for (const std::string& name : EntriesOf(dir.path() / "run/rivo"))
            if (name.rfind("view-", 0) == 0)
                found.push_back(name);
        return found;
    }

    // The keeper the drive's launch record names.
    std::optional<long> KeeperOf(char letter)
    {
        const std::string record = dir.read("run/rivo/drive-" + std::string(1, letter));
        const std::size_t at = record.find("keeper ");
        if (at == std::string::npos)
            return std::nullopt;
        return std::stol(record.substr(at + 7));
    }

    // A process's tracer, 0 for none.
    static long TracerOf(long pid)
    {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("TracerPid:", 0) == 0)
                return std::stol(line.substr(10));
        return 0;
    }

    // The keeper's view process (its child rivo-view).
    static long ViewOf(long keeper)
    {
        std::ifstream children("/proc/" + std::to_string(keeper) + "/task/" + std::to_string(keeper) + "/children");
        long child = 0;
        children >> child;
        return child;
    }
};

TEST_F(DriveCommandTest, BadInputIsToldAndTouchesNoLink)
{
    const fs::path one = disc("ONE");
    fs::create_symlink(one, dosdevices / "e::");
    fs::create_symlink(dir.path() / "ONE", dosdevices / "e:");
    dir.write("notes.txt", "no disc at all");
    fs::create_directories(dir.path() / "folder");
    // A UDF descriptor at block 16 and no ISO 9660 volume: a disc image the view cannot serve.
    std::string udfBytes(17 * 2048, '\0');
    udfBytes.replace(16 * 2048, 6, std::string("\0BEA01", 6));
    const fs::path udf = dir.write("udf.iso", udfBytes);
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string message;
    } cases[] = {
        {{"--insert", "1", one.string()}, 2, "\"1\" is not a drive letter (A to Z)"},
        {{"--insert", "EE", one.string()}, 2, "\"EE\" is not a drive letter (A to Z)"},
        {{"--insert", "E", (dir.path() / "gone.iso").string()}, 1, "gone.iso\" does not exist"},
        {{"--insert", "E", (dir.path() / "folder").string()}, 2, "folder\" is a folder, not a disc image"},
        {{"--insert", "E", (dir.path() / "notes.txt").string()}, 2, "notes.txt\" is not a disc image"},
        {{"--insert", "E"}, 2, "--insert needs a drive letter and a disc image"},
        {{"--eject", "#"}, 2, "\"#\" is not a drive letter (A to Z)"},
        {{"--eject", "Q"}, 1, "Drive Q: does not exist. Eject a drive that holds a disc."},
        {{"--insert", "E", udf.string()}, 1, "The image " + udf.string() + " could not be opened as a disc: it holds no ISO 9660 file system. Check that it is a disc image, then try again."},
    };
    for (const auto& c : cases) {
        const RunResult result = rivo(c.arguments);
        EXPECT_EQ(result.exitCode, c.status) << result.output;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
        EXPECT_EQ(target("e::"), one.string());
        EXPECT_EQ(target("e:"), (dir.path() / "ONE").string());
    }
}

// Put in, a disc is a view the drive's keeper keeps until it is ejected:
// x: names the view, what the drive named before is set aside and, once
// ejected, removed with it.
TEST_F(DriveCommandTest, AnImagePutInIsAViewUntilEjected)
{
    if (const std::string why = FuseUnavailable(); !why.empty())
        GTEST_SKIP() << why;
    const fs::path one = disc("ONE");
    const fs::path two = disc("TWO");
    dir.write("start/RIVO.DAT", FixedRecords() + DatabaseRecord("0", 0, "Two", "true", "", "\"TWO\",\" 3\""));
    fs::create_symlink(one, dosdevices / "e::");
    fs::create_symlink(dir.path() / "ONE", dosdevices / "e:");

    const RunResult inserted = rivo({"--insert", "e:", two.string()});
    EXPECT_EQ(inserted.exitCode, 0) << inserted.output;
    EXPECT_NE(inserted.output.find("Drive E: now holds Two."), std::string::npos) << inserted.output;
    EXPECT_EQ(dir.read("wine/dosdevices/e:/TWO.TXT"), "TWO");
    EXPECT_EQ(dir.read("wine/dosdevices/e:/.windows-label"), "TWO");
    EXPECT_FALSE(fs::exists(fs::symlink_status(dosdevices / "e::"))) << "Wine would read the image, not the view";
    EXPECT_EQ(views().size(), 1u);

    const RunResult again = rivo({"--insert", "E", one.string()});
    EXPECT_EQ(again.exitCode, 0) << again.output;
    EXPECT_EQ(dir.read("wine/dosdevices/e:/ONE.TXT"), "ONE");
    EXPECT_TRUE(WaitFor([this] { return views().size() == 1; })) << "the old disc's view stayed";

    const RunResult ejected = rivo({"--eject", "E"});
    EXPECT_EQ(ejected.exitCode, 0) << ejected.output;
    EXPECT_EQ(EntriesOf(dosdevices), std::vector<std::string>());
    EXPECT_EQ(views(), std::vector<std::string>());
    EXPECT_EQ(rivo({"--eject", "E"}).exitCode, 1) << "nothing left to eject";
}

TEST_F(DriveCommandTest, TheNextDiscOfASetIsOneWordAway)
{
    if (const std::string why = FuseUnavailable(); !why.empty())
        GTEST_SKIP() << why;
    // Three discs in one folder, numbered as collections name them.
    std::vector<fs::path> discs;
    for (const std::string label : {"ONE", "TWO", "THREE"}) {
        dir.write(label + "/" + label + ".TXT", label);
        discs.push_back(MakeIsoImage(dir.path() / label, label,
                                     dir.path() / ("Saga (Disc " + std::to_string(discs.size() + 1) + ").iso")));
    }
    fs::create_symlink(discs[0], dosdevices / "e::");
    fs::create_symlink(dir.path() / "ONE", dosdevices / "e:");

    struct Step {
        const char* word;
        const char* holds;    // the file drive E shows after it; "" where the word is refused
    };
    const Step steps[] = {{"next", "TWO.TXT"}, {"next", "THREE.TXT"}, {"next", ""},     {"previous", "TWO.TXT"},
                          {"1", "ONE.TXT"},    {"previous", ""},        {"4", ""},       {"3", "THREE.TXT"}};
    std::string last = "ONE.TXT";
    for (const Step& step : steps) {
        const RunResult run = rivo({"--insert", "E", step.word});
        if (*step.holds) {
            EXPECT_EQ(run.exitCode, 0) << step.word << ": " << run.output;
            last = step.holds;
        } else {
            EXPECT_EQ(run.exitCode, 1) << step.word << ": " << run.output;
        }
        EXPECT_TRUE(fs::exists(dosdevices / "e:" / last)) << step.word << ": " << run.output;
    }
    EXPECT_EQ(rivo({"--eject", "E"}).exitCode, 0);

    // A drive whose disc belongs to no set is told so.
    const fs::path lone = disc("LONE");
    fs::create_symlink(lone, dosdevices / "f::");
    const RunResult alone = rivo({"--insert", "F", "next"});
    EXPECT_EQ(alone.exitCode, 1) << alone.output;
    EXPECT_NE(alone.output.find("belongs to no set of discs"), std::string::npos) << alone.output;
}

TEST_F(DriveCommandTest, EverySpellingOfADriveLetterNamesTheDrive)
{
    if (const std::string why = FuseUnavailable(); !why.empty())
        GTEST_SKIP() << why;
    const fs::path one = disc("ONE");
    dir.write("start/RIVO.DAT", FixedRecords());
    // A folder named E where the command runs is no drive.
    fs::create_directories(start / "E");

    const RunResult inserted = rivo({"--insert", "e:\\", one.string()});
    EXPECT_EQ(inserted.exitCode, 0) << inserted.output;
    EXPECT_EQ(dir.read("wine/dosdevices/e:/ONE.TXT"), "ONE");
    const RunResult ejected = rivo({"--eject", "E:"});
    EXPECT_EQ(ejected.exitCode, 0) << ejected.output;
    EXPECT_EQ(EntriesOf(dosdevices), std::vector<std::string>());
    EXPECT_NE(rivo({"--eject", "e"}).output.find("Drive E: does not exist"), std::string::npos);
}

// A program reads from the drive while another disc is put in: it goes on
// reading the old disc's files it holds open, the drive shows the new one
// at once, and once the program has ended the keeper gives the drive back.
TEST_F(DriveCommandTest, AnImagePutInWhileItsProgramRunsIsSeenAndTheOldOneGoesOnceUnused)
{
    if (const std::string why = FuseUnavailable(); !why.empty())
        GTEST_SKIP() << why;
    const fs::path one = disc("ONE");
    const fs::path two = disc("TWO");
    dir.write("start/RIVO.DAT", FixedRecords() +
                                    DatabaseRecord("0", 0, "One", RecorderCommand("one"), "E:\\", "\"ONE\",\" 3\"") +
                                    DatabaseRecord("0", 0, "Two", RecorderCommand("two"), "E:\\", "\"TWO\",\" 3\""));
    fs::create_symlink(one, dosdevices / "e::");
    dir.write("hold", "");
    environment["RIVO_RECORD_HOLD"] = (dir.path() / "hold").string();

    const RunResult started = rivo({"E"});
    ASSERT_EQ(started.exitCode, 0) << started.output;
    ASSERT_TRUE(WaitFor([this] { return !dir.read("recorded.txt").empty(); }));
    const fs::path first = fs::read_symlink(dosdevices / "e:");
    EXPECT_EQ(dir.read("recorded.txt"), first.string() + "|one\n");
    std::ifstream held(first / "ONE.TXT");

    const RunResult second = rivo({"--insert", "E", two.string()});
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_NE(second.output.find("Drive E: now holds Two."), std::string::npos) << second.output;
    EXPECT_EQ(dir.read("wine/dosdevices/e:/TWO.TXT"), "TWO");
    std::string stillRead;
    std::getline(held, stillRead);
    EXPECT_EQ(stillRead, "ONE") << "a file of the old disc held open stops reading";

    held.close();
    fs::remove(dir.path() / "hold");
    EXPECT_TRUE(WaitFor([this] { return views().empty(); }, 20s)) << "the views outlived the program";
    EXPECT_EQ(EntriesOf(dosdevices), std::vector<std::string>({"e::"}));
    EXPECT_EQ(target("e::"), one.string());
}

// A keeper killed at any step of putting a disc in: the insert that asked
// it undoes what it left (the drive's entries as before the keeper, no
// stray entry, no stale view) and puts the disc in with a keeper of its
// own. The kill comes with the step's system call (strace's injection).
TEST_F(DriveCommandTest, AKeeperKilledAtAnyStepOfAnInsertIsUndoneAndTheInsertGoesOn)
{
    if (const std::string why = FuseUnavailable(); !why.empty())
        GTEST_SKIP() << why;
    if (RunCommand("command -v strace >/dev/null") != 0)
        GTEST_SKIP() << "strace (which kills the keeper at a step) is not installed";
    const fs::path one = disc("ONE");
    const fs::path two = disc("TWO");
    dir.write("start/RIVO.DAT", FixedRecords() + DatabaseRecord("0", 0, "Two", "true", "", "\"TWO\",\" 3\""));
    const std::string change = (dir.path() / "run/rivo/change-E").string();
    const struct {
        const char* step;
        std::string strace;
    } points[] = {
        {"the new view's folder", "-e trace=mkdir -e inject=mkdir:signal=KILL"},
        {"the change written", "-P " + change + " -e trace=openat -e inject=openat:signal=KILL"},
        {"the new x: made", "-e trace=symlink -e inject=symlink:signal=KILL"},
        {"x: renamed in", "-e trace=rename -e inject=rename:signal=KILL:when=1"},
        {"the record renamed in", "-e trace=rename -e inject=rename:signal=KILL:when=2"},
        {"the change cleared", "-P " + change + " -e trace=unlink -e inject=unlink:signal=KILL"},
        {"the old view released", "-e trace=umount2 -e inject=umount2:signal=KILL"},
    };
    for (const auto& point : points) {
        SCOPED_TRACE(point.step);
        const RunResult first = rivo({"--insert", "E", one.string()});
        ASSERT_EQ(first.exitCode, 0) << first.output;
        const std::optional<long> keeper = KeeperOf('E');
        ASSERT_TRUE(keeper);
        Process strace({"sh", "-c", "exec strace -o /dev/null -p " + std::to_string(*keeper) + " " + point.strace},
                       dir.str());
        ASSERT_TRUE(WaitFor([&] { return TracerOf(*keeper) != 0; }));
        // The keeper ends at the step, before it answers: the insert undoes
        // what it left and goes on with a keeper of its own.
        const RunResult inserted = rivo({"--insert", "E", two.string()});
        EXPECT_EQ(inserted.exitCode, 0) << inserted.output;
        EXPECT_NE(inserted.output.find("Drive E: now holds Two."), std::string::npos) << inserted.output;
        strace.wait(5s);
        EXPECT_NE(KeeperOf('E'), keeper) << "the keeper was not killed at the step";
        EXPECT_EQ(dir.read("wine/dosdevices/e:/TWO.TXT"), "TWO");
        EXPECT_EQ(EntriesOf(dosdevices), std::vector<std::string>({"e:"}));
        EXPECT_EQ(views().size(), 1u);
        EXPECT_FALSE(fs::exists(change));
        EXPECT_EQ(rivo({"--eject", "E"}).exitCode, 0);
        EXPECT_EQ(EntriesOf(dosdevices), std::vector<std::string>());
    }
}

// rivo --insert itself killed at each step: before it reaches the keeper
// the drive holds the old disc, once the keeper has the command the new
// one; never a drive half-changed, never a stray entry.
TEST_F(DriveCommandTest, AnInsertKilledAtAnyStepLeavesTheDriveOldOrNew)
{
    if (const std::string why = FuseUnavailable(); !why.empty())
        GTEST_SKIP() << why;
    if (RunCommand("command -v strace >/dev/null") != 0)
        GTEST_SKIP() << "strace (which kills rivo --insert at a step) is not installed";
    const fs::path one = disc("ONE");
    const fs::path two = disc("TWO");
    dir.write("start/RIVO.DAT", FixedRecords() + DatabaseRecord("0", 0, "Two", "true", "", "\"TWO\",\" 3\""));
    const struct {
        const char* step;
        const char* strace;
        const char* holds;
    } points[] = {
        {"the keeper's socket reached", "-e trace=connect -e inject=connect:signal=KILL", "ONE"},
        {"the command sent", "-e trace=sendto -e inject=sendto:signal=KILL", "ONE"},
        {"the answer waited for", "-e trace=poll -e inject=poll:signal=KILL", "TWO"},
    };
    for (const auto& point : points) {
        SCOPED_TRACE(point.step);
        ASSERT_EQ(rivo({"--insert", "E", one.string()}).exitCode, 0);
        const RunResult killed = RunProgram({"sh", "-c", std::string("exec strace -o /dev/null ") + point.strace + " " +
                                                             ShellQuoted(RIVO_BINARY) + " --insert E " +
                                                             ShellQuoted(two.string())},
                                            start.string(), environment);
        EXPECT_NE(killed.exitCode, 0) << killed.output;
        const std::string file = "wine/dosdevices/e:/" + std::string(point.holds) + ".TXT";
        EXPECT_TRUE(WaitFor([&] { return dir.read(file) == point.holds && views().size() == 1; }))
            << target("e:") << " " << views().size();
        EXPECT_EQ(EntriesOf(dosdevices), std::vector<std::string>({"e:"}));
        EXPECT_EQ(rivo({"--eject", "E"}).exitCode, 0);
        EXPECT_EQ(EntriesOf(dosdevices), std::vector<std::string>());
    }
}

// A keeper and its view both killed leave a FUSE mount that answers "not
// connected": the next start unmounts it lazily and removes its folder.
TEST_F(DriveCommandTest, AStaleViewOfAKilledKeeperIsUnmountedByTheNextStart)
{
    if (const std::string why = FuseUnavailable(); !why.empty())
        GTEST_SKIP() << why;
    const fs::path one = disc("ONE");
    dir.write("start/RIVO.DAT", FixedRecords());
    ASSERT_EQ(rivo({"--insert", "E", one.string()}).exitCode, 0);
    const std::optional<long> keeper = KeeperOf('E');
    ASSERT_TRUE(keeper);
    const std::vector<std::string> before = views();
    ASSERT_EQ(before.size(), 1u);
    const long view = ViewOf(*keeper);
    ASSERT_GT(view, 0);
    ::kill(static_cast<pid_t>(view), SIGSTOP);
    ::kill(static_cast<pid_t>(*keeper), SIGKILL);
    ::kill(static_cast<pid_t>(view), SIGKILL);
    const fs::path stale = dir.path() / "run/rivo" / before.front();
    ASSERT_TRUE(WaitFor([&] {
        struct stat st {};
        return ::stat(stale.c_str(), &st) != 0 && errno == ENOTCONN;
    })) << "no stale mount to clear";

    const RunResult next = rivo({"--insert", "E", one.string()});
    EXPECT_EQ(next.exitCode, 0) << next.output;
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_EQ(views().size(), 1u);
    EXPECT_EQ(dir.read("wine/dosdevices/e:/ONE.TXT"), "ONE");
    EXPECT_EQ(rivo({"--eject", "E"}).exitCode, 0);
}

} // namespace
