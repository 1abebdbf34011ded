// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks what the real program tells when a start cannot go on, one row for
// each thing a user meets: the whole text, and that it speaks in one voice:
// what happened, then what to do, each a sentence, and a title (FailureTitle)
// that names what failed.
#include "core/FailureTitle.h"
#include "support/DiscFixtures.h"
#include "support/PrivateBus.h"
#include "support/Process.h"
#include "support/RunFixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>

using namespace rivo;

namespace fs = std::filesystem;

namespace {

// The text after "rivo: " on the first line that has it.
std::string Told(const std::string& output)
{
    const std::size_t at = output.find("rivo: ");
    if (at == std::string::npos)
        return "";
    const std::size_t end = output.find('\n', at);
    return output.substr(at + 6, end == std::string::npos ? std::string::npos : end - at - 6);
}

// What happened, then what to do: two sentences or more, the first begun
// with a capital (or a quoted name), each ended with a stop.
::testing::AssertionResult InOneVoice(const std::string& message)
{
    if (message.empty() || message.back() != '.')
        return ::testing::AssertionFailure() << "no stop at the end: " << message;
    if (!std::isupper(static_cast<unsigned char>(message[0])) && message[0] != '"')
        return ::testing::AssertionFailure() << "not in sentence case: " << message;
    const std::size_t firstStop = message.find(". ");
    if (firstStop == std::string::npos || !std::isupper(static_cast<unsigned char>(message[firstStop + 2])))
        return ::testing::AssertionFailure() << "says nothing of what to do: " << message;
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(Messages, EachFailureSaysWhatHappenedThenWhatToDo)
{
    TempDir dir;
    // Told to the desktop's notification service, as on a desktop: no box
    // waits for an answer.
    PrivateBus bus(dir.path() / "bus");
    if (!bus.ready() || !bus.startNotifications())
        GTEST_SKIP() << "needs dbus-daemon and python3-dbusmock";
    dir.write("disc/RUN.TXT", "1234567890");
    const fs::path image = MakeIsoImage(dir.path() / "disc", "GAMEDISC", dir.path() / "game.iso");
    const fs::path notes = dir.write("notes.txt", "no disc");
    const fs::path damaged = dir.write("damaged.iso", std::string(64 * 1024, 'x'));
    // A UDF descriptor at block 16 and no ISO 9660 volume: a drive's image the view cannot serve.
    std::string udf(17 * 2048, '\0');
    udf.replace(16 * 2048, 6, std::string("\0BEA01", 6));
    const fs::path unserved = dir.write("udf.iso", udf);
    MakeDosdevices(dir.path() / "wine", {{"e:", (dir.path() / "disc").string()},
                                         {"g::", (dir.path() / "no-such.iso").string()},
                                         {"h::", unserved.string()}});
    fs::create_directories(dir.path() / "start");
    fs::create_directories(dir.path() / "bare");
    dir.write("start/RIVO.TIP", TipsTurnedOff());
    const std::string identity = RunProgram({RIVO_BINARY, "--identify", "E"}, dir.str(),
                                            OffscreenRunEnvironment(dir)).output;
    const std::string id = identity.substr(0, identity.find(','));
    const std::string key = identity.substr(identity.find(',') + 1, identity.find('\n') - identity.find(',') - 1);
    std::string classes = DatabaseRecord("0", 0, "Audio CD", "", "", "\"D:\\\",\"\"");
    for (int n = 2; n <= 9; ++n)
        classes += DatabaseRecord("0", 0, "", "", "", "\"\",\"\"");
    dir.write("start/RIVO.DAT", classes + DatabaseRecord(id, 0, "Game", "E:\\NOSUCH.EXE", "", key) +
                                    DatabaseRecord("0", 0, "Mounted Game", "H:\\RUN.TXT", "", "\"GAMEDISC\",\" 10\""));
    const std::string folder = (dir.path() / "bare").string();

    struct Case {
        std::vector<std::string> arguments;
        std::map<std::string, std::string> environment;
        std::string told;
    };
    const Case cases[] = {
        {{"Q"}, {}, "Drive Q: does not exist. Start Rivo with the letter of a drive that holds a disc, or with a disc image."},
        {{(dir.path() / "gone.iso").string()}, {},
         "\"" + (dir.path() / "gone.iso").string() + "\" does not exist. Check the name and start Rivo again."},
        {{notes.string()}, {},
         "\"" + notes.string() + "\" is not a readable disc image. Rivo opens ISO images, cue sheets, cdrdao tables and "
                                 "Nero images, folders and disc drives."},
        {{damaged.string()}, {},
         "\"" + damaged.string() + "\" is not a readable disc image. Rivo opens ISO images, cue sheets, cdrdao tables "
                                   "and Nero images, folders and disc drives."},
        {{"E"}, {},
         "Could not start E:\\NOSUCH.EXE: there is no such program. To correct the command of \"Game\", hold Ctrl while "
         "Rivo starts with this disc."},
        {{"G"}, {}, "Drive G: holds no disc. Put a disc in the drive and start Rivo again."},
        {{"H"}, {},
         "The image " + unserved.string() + " could not be opened as a disc: it holds no ISO 9660 file system. Check that "
         "it is a disc image, then try again."},
        {{"--insert", "E", (dir.path() / "gone.iso").string()}, {},
         "\"" + (dir.path() / "gone.iso").string() + "\" does not exist. Check the name and try again."},
        {{"--insert", "E", image.string()}, {{"WINEPREFIX", folder}},
         "There is no drive table at " + folder + "/dosdevices. Run winecfg once to make Wine's dosdevices folder there, "
         "or set WINEPREFIX to the Wine prefix that has one."},
        {{"--eject", "Q"}, {}, "Drive Q: does not exist. Eject a drive that holds a disc."},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv = {RIVO_BINARY};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        std::map<std::string, std::string> environment = OffscreenRunEnvironment(dir);
        for (const auto& [name, value] : bus.environment())
            environment[name] = value;
        for (const auto& [name, value] : c.environment)
            environment[name] = value;
        const RunResult result = RunProgram(argv, (dir.path() / "start").string(), environment);
        SCOPED_TRACE(c.arguments.front());
        EXPECT_NE(result.exitCode, 0) << result.output;
        EXPECT_EQ(Told(result.output), c.told) << result.output;
        EXPECT_TRUE(InOneVoice(c.told));
        const std::string title = FailureTitle(c.told);
        EXPECT_EQ(title.rfind("Rivo: ", 0), 0U) << title;
        EXPECT_TRUE(std::islower(static_cast<unsigned char>(title[6])) || title[6] == '"') << title;
    }
}
