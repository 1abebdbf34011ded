// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks, on the real program, which RIVO.DAT a run reads: the user's data folder from a folder without data files, a portable folder holding one, or $RIVO_HOME; and that nothing is written where the run started.
#include "support/DiscFixtures.h"
#include "support/PrivateBus.h"
#include "support/Process.h"
#include "support/RunFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

// A known disc whose program is the recorder, told apart by its argument;
// every tip turned off so that nothing waits for an answer.
void WriteDataFiles(const TempDir& dir, const std::string& folder, const std::string& key, const std::string& mark)
{
    // The recorder gets the mark as its argument, so databases that share one disc key still leave
    // different records when their program is started.
    const std::string database = FixedRecords() + DatabaseRecord("0", 0, "Game", RecorderCommand(mark), "", key);
    dir.write(folder + "/RIVO.DAT", database);
    dir.write(folder + "/RIVO.TIP", TipsTurnedOff());
}

} // namespace

// Three databases know the same disc and differ only in their mark, so the recorded argument tells
// which one was read. The user's database is present in every case, which makes the portable and
// RIVO_HOME cases prove precedence over it as well.
TEST(DataFolder, RunReadsTheDatabaseOfTheFolderTheRulesChoose)
{
    TempDir dir;
    dir.write("disc/RUN.TXT", "1234567890");
    const fs::path image = MakeIsoImage(dir.path() / "disc", "GAMEDISC", dir.path() / "game.iso");
    MakeDosdevices(dir.path() / "wine", {{"e::", image.string()}, {"e:", (dir.path() / "disc").string()}});
    // The key's second field follows the file on the disc: RUN.TXT holds ten bytes, hence " 10".
    // Changing that text means changing the key, or the disc is no longer known.
    const std::string key = "\"GAMEDISC\",\" 10\"";
    WriteDataFiles(dir, "home/.local/share/rivo", key, "--user");
    WriteDataFiles(dir, "portable", key, "--portable");
    WriteDataFiles(dir, "chosen", key, "--chosen");
    fs::create_directories(dir.path() / "empty");

    struct Case {
        std::string current;
        std::string rivoHome;
        std::string launched;
    };
    const Case cases[] = {
        {"empty", "", "--user"},
        {"portable", "", "--portable"},
        {"empty", dir.str() + "/chosen", "--chosen"},
    };
    for (const Case& c : cases) {
        // A record left by the previous case would end the wait below at once and be judged as
        // this case's result.
        fs::remove(dir.path() / "recorded.txt");
        const std::map<std::string, std::string> environment = {{"QT_QPA_PLATFORM", "offscreen"},
                                                                {"WINEPREFIX", dir.str() + "/wine"},
                                                                {"HOME", dir.str() + "/home"},
                                                                {"XDG_DATA_HOME", ""},
                                                                {"RIVO_HOME", c.rivoHome},
                                                                {"RIVO_RECORD", dir.str() + "/recorded.txt"}};
        const RunResult result = RunProgram({RIVO_BINARY, "E"}, dir.str() + "/" + c.current, environment);
        EXPECT_EQ(result.exitCode, 0) << result.output;
        // The recorder can still be writing when rivo has already returned, so its file is awaited
        // before it is read.
        EXPECT_TRUE(WaitFor([&dir] { return !dir.read("recorded.txt").empty(); }));
        const std::string recorded = dir.read("recorded.txt");
        // The bar before the mark and the newline after it pin the whole argument, as in
        // "|--user\n".
        EXPECT_NE(recorded.find("|" + c.launched + "\n"), std::string::npos) << c.current << " " << c.rivoHome << ": " << recorded;
    }
    EXPECT_TRUE(fs::is_empty(dir.path() / "empty")) << "nothing is written where the run started";
}

// Each unusable folder must end the run with status 1 and be told twice, in the output and as a
// desktop notification, with no fallback to another folder.
TEST(DataFolder, FolderThatCannotBeUsedIsNotifiedAndNothingIsWritten)
{
    TempDir dir;
    PrivateBus bus {dir.path() / "bus"};
    if (!bus.ready() || !bus.startNotifications())
        GTEST_SKIP() << "needs dbus-daemon and python3-dbusmock";
    dir.write("disc/RUN.TXT", "1234567890");
    const fs::path image = MakeIsoImage(dir.path() / "disc", "GAMEDISC", dir.path() / "game.iso");
    MakeDosdevices(dir.path() / "wine", {{"e::", image.string()}, {"e:", (dir.path() / "disc").string()}});
    dir.write("a-file", "");
    fs::create_directories(dir.path() / "start");

    // A portable set-up whose database link points nowhere: the user's own
    // data folder, which knows the disc, is neither read nor written.
    fs::create_directories(dir.path() / "broken");
    // A relative link target is resolved from the link's own folder, so this one means
    // moved/RIVO.DAT beside "broken", which is never created.
    fs::create_symlink("../moved/RIVO.DAT", dir.path() / "broken" / "RIVO.DAT");
    // The disc is known here, so a wrong fallback to this database would start the recorder and
    // leave recorded.txt behind.
    WriteDataFiles(dir, "home/.local/share/rivo", "\"GAMEDISC\",\" 10\"", "--user");
    const std::string userDatabase = dir.read("home/.local/share/rivo/RIVO.DAT");

    struct Case {
        std::string current;
        std::string rivoHome;
        std::string home;
        std::string told;
    };
    const Case cases[] = {
        {"start", dir.str() + "/a-file", dir.str(), "RIVO_HOME names " + dir.str() + "/a-file, which is not a folder."},
        {"start", "", dir.str() + "/gone", "The home folder " + dir.str() + "/gone does not exist"},
        {"broken", "", dir.str() + "/home",
         "The current folder's RIVO.DAT (" + dir.str() + "/broken/RIVO.DAT) is a link to ../moved/RIVO.DAT, which does not exist."},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy of the bus's variables; insert adds to them and keeps
        // the value of a name already there.
        std::map<std::string, std::string> environment = bus.environment();
        environment.insert({{"QT_QPA_PLATFORM", "offscreen"}, {"WINEPREFIX", dir.str() + "/wine"},
                            {"HOME", c.home}, {"XDG_DATA_HOME", ""}, {"RIVO_HOME", c.rivoHome},
                            {"RIVO_RECORD", dir.str() + "/recorded.txt"}});
        const RunResult result = RunProgram({RIVO_BINARY, "E"}, dir.str() + "/" + c.current, environment);
        EXPECT_EQ(result.exitCode, 1) << result.output;
        EXPECT_NE(result.output.find("rivo: " + c.told), std::string::npos) << result.output;
        // The three texts differ, so a notification from an earlier case cannot satisfy a later
        // one.
        EXPECT_NE(bus.notifications().find(c.told), std::string::npos) << bus.notifications();
    }
    EXPECT_TRUE(fs::is_empty(dir.path() / "start"));
    EXPECT_EQ(EntriesOf(dir.path() / "broken"), std::vector<std::string> {"RIVO.DAT"});
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(EntriesOf(dir.path() / "home/.local/share/rivo"), (std::vector<std::string> {"RIVO.DAT", "RIVO.TIP"}));
    EXPECT_EQ(dir.read("home/.local/share/rivo/RIVO.DAT"), userDatabase);
    // No case removes this file, so one check after the loop covers all three runs.
    EXPECT_FALSE(fs::exists(dir.path() / "recorded.txt")) << "the user's database was read in its place";
    EXPECT_FALSE(fs::exists(dir.path() / "gone"));
    // The first case has the temporary folder itself as HOME, so a user data folder made in spite
    // of the bad RIVO_HOME would show up here.
    EXPECT_FALSE(fs::exists(dir.path() / ".local"));
}
