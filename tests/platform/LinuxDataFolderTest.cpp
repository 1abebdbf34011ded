// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks where the data files live: RIVO_HOME, then a current folder holding RIVO.DAT, then the user's data folder, and the messages for folders and databases that cannot be used.
#include "platform/linux/LinuxDataFolder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

using namespace rivo;

namespace fs = std::filesystem;

namespace {

// Runs the folder lookup against made-up surroundings: a map stands in for the process
// environment, and the current and shipped folders are plain arguments. The tests lay out a
// temporary tree, call Locate and compare the returned folder and error; where a message is
// expected, the folder must be empty, so a refused place never comes back as a usable one. Nothing
// here changes the real environment or working directory, so the cases do not depend on the
// machine's own settings. Permission cases depend on the user, because root is not stopped by file
// modes.
DataFolder::Location Locate(const std::map<std::string, std::string>& environment, const std::string& current,
                            const std::string& shipped = {})
{
    LinuxDataFolder folder(
        [&](const std::string& name) -> std::optional<std::string> {
            const auto it = environment.find(name);
            // A name missing from the map gives nullopt, while a name mapped to an empty text
            // gives that text, so the lookup itself has to treat an empty RIVO_HOME as unset.
            return it == environment.end() ? std::nullopt : std::optional<std::string>(it->second);
        },
        current, shipped);
    return folder.locate();
}

} // namespace

TEST(LinuxDataFolder, FirstUsableRuleWins)
{
    TempDir dir;
    const std::string home = dir.str() + "/home";
    const std::string portable = dir.str() + "/portable";
    const std::string plain = dir.str() + "/plain";
    const std::string chosen = dir.str() + "/chosen";
    dir.write("portable/rivo.dat", "");
    // The .keep file is there so that the folder exists. It holds no database, which shows that
    // RIVO_HOME needs only an existing folder.
    dir.write("chosen/.keep", "");
    dir.write("home/.keep", "");
    fs::create_directories(dir.path() / "plain");
    struct Case {
        const char* what;
        std::map<std::string, std::string> environment;
        std::string current;
        std::string folder;
    };
    // Cases set several rules against each other to fix their order. The relative "../chosen/"
    // starts from portable and must come out as the plain path of chosen, with no ".." and no
    // closing slash, because folders are compared as text.
    const Case cases[] = {
        {"RIVO_HOME over a portable folder", {{"RIVO_HOME", chosen}, {"HOME", home}}, portable, chosen},
        {"relative RIVO_HOME from the current folder", {{"RIVO_HOME", "../chosen/"}, {"HOME", home}}, portable, chosen},
        {"portable folder, RIVO.DAT in any case", {{"HOME", home}, {"XDG_DATA_HOME", dir.str()}}, portable, portable},
        {"empty RIVO_HOME is unset", {{"RIVO_HOME", ""}, {"HOME", home}}, portable, portable},
        {"data folder in the home folder", {{"HOME", home}}, plain, home + "/.local/share/rivo"},
        {"XDG_DATA_HOME", {{"HOME", home}, {"XDG_DATA_HOME", dir.str() + "/xdg"}}, plain, dir.str() + "/xdg/rivo"},
        {"relative XDG_DATA_HOME ignored", {{"HOME", home}, {"XDG_DATA_HOME", "xdg"}}, plain, home + "/.local/share/rivo"},
        {"XDG_DATA_HOME without a home folder", {{"XDG_DATA_HOME", dir.str() + "/xdg"}}, plain, dir.str() + "/xdg/rivo"},
    };
    for (const Case& c : cases) {
        const DataFolder::Location location = Locate(c.environment, c.current);
        // The folder under xdg does not exist at this point, nor does home/.local: a data folder
        // still to be made is a valid answer and brings no error.
        EXPECT_EQ(location.folder, c.folder) << c.what;
        EXPECT_EQ(location.error, "") << c.what;
    }
    // Checked after the loop, when several cases have already answered with
    // home/.local/share/rivo.
    EXPECT_FALSE(fs::exists(dir.path() / "home" / ".local")) << "locating makes nothing";
}

TEST(LinuxDataFolder, UnusableFoldersAreToldAndNoneIsChosen)
{
    TempDir dir;
    const std::string current = dir.str() + "/current";
    // The current folder has no RIVO.DAT, so the portable rule cannot answer before the rule under
    // test.
    dir.write("current/.keep", "");
    dir.write("file", "");
    dir.write("home/.local/share/rivo", "a file where the folder goes");
    struct Case {
        std::map<std::string, std::string> environment;
        std::string error;
    };
    // In the RIVO_HOME cases HOME names an existing folder, so skipping the bad value would give a
    // usable place. The expected error shows that a wrong RIVO_HOME ends the search instead of
    // falling through to the next rule.
    const Case cases[] = {
        {{{"RIVO_HOME", dir.str() + "/missing"}, {"HOME", dir.str()}},
         "RIVO_HOME names " + dir.str() + "/missing, which does not exist. Make that folder for Rivo's data files, "
                                          "or unset RIVO_HOME."},
        {{{"RIVO_HOME", dir.str() + "/file"}, {"HOME", dir.str()}},
         "RIVO_HOME names " + dir.str() + "/file, which is not a folder. Set it to the folder for Rivo's data files, "
                                          "or unset it."},
        {{{"HOME", dir.str() + "/gone"}},
         "The home folder " + dir.str() + "/gone does not exist, so Rivo has no folder for its data files. Set "
                                          "RIVO_HOME to one."},
        {{}, "HOME is not set, so Rivo has no folder for its data files. Set RIVO_HOME to one."},
        {{{"HOME", dir.str() + "/home"}},
         dir.str() + "/home/.local/share/rivo is not a folder, so Rivo cannot keep its data files there."},
    };
    for (const Case& c : cases) {
        const DataFolder::Location location = Locate(c.environment, current);
        // The whole text is compared, so a change of wording in the messages has to be made here
        // too.
        EXPECT_EQ(location.error, c.error);
        EXPECT_EQ(location.folder, "");
    }
}

// A RIVO.DAT of the current folder that is there but is no database the
// run can read: told, and the user's data folder is not used in its place.
TEST(LinuxDataFolder, UnusableDatabaseInTheCurrentFolderIsToldAndNoOtherFolderIsChosen)
{
    TempDir dir;
    // The user's own folder holds a database, so a wrong fallback would find one and show up as a
    // folder that is not empty.
    dir.write("home/.local/share/rivo/RIVO.DAT", "");
    fs::create_directories(dir.path() / "dangling");
    // The link text is relative and the message quotes it as stored, "gone.dat", not as a full
    // path.
    fs::create_symlink("gone.dat", dir.path() / "dangling" / "RIVO.DAT");
    // The mixed case is deliberate: the message must spell the name as it stands in the folder,
    // "Rivo.dat".
    fs::create_directories(dir.path() / "folder" / "Rivo.dat");
    fs::create_directories(dir.path() / "pipe");
    // Opening a FIFO for reading normally waits for a writer, so a lookup that opened this one
    // before checking its type could hang the test.
    ASSERT_EQ(mkfifo((dir.path() / "pipe" / "RIVO.DAT").c_str(), 0600), 0);
    fs::create_directories(dir.path() / "loop");
    // A link to itself exists as a directory entry, but following it fails, which must be told
    // apart from a target that is missing.
    fs::create_symlink("RIVO.DAT", dir.path() / "loop" / "RIVO.DAT");
    dir.write("locked/RIVO.DAT", "");
    chmod((dir.path() / "locked" / "RIVO.DAT").c_str(), 0);
    struct Case {
        const char* current;
        std::string told;
    };
    std::vector<Case> cases = {
        {"dangling", "RIVO.DAT (" + dir.str() + "/dangling/RIVO.DAT) is a link to gone.dat, which does not exist."},
        {"folder", "Rivo.dat (" + dir.str() + "/folder/Rivo.dat) is a folder."},
        {"pipe", "RIVO.DAT (" + dir.str() + "/pipe/RIVO.DAT) is not a regular file."},
        {"loop", "RIVO.DAT (" + dir.str() + "/loop/RIVO.DAT) is a link to RIVO.DAT, which cannot be reached"},
    };
    // Root can read a file of mode 0, so this case would find a usable database and fail.
    if (geteuid() != 0)
        cases.push_back({"locked", "RIVO.DAT (" + dir.str() + "/locked/RIVO.DAT) cannot be read (Permission denied)."});
    for (const Case& c : cases) {
        const DataFolder::Location location = Locate({{"HOME", dir.str() + "/home"}}, dir.str() + "/" + c.current);
        EXPECT_EQ(location.folder, "") << c.current;
        // Only parts of the message are searched for. This lets the loop case leave out the words
        // that follow "cannot be reached".
        EXPECT_NE(location.error.find("The current folder's " + c.told), std::string::npos) << location.error;
        EXPECT_NE(location.error.find("Rivo reads and writes no other folder's data files in its place"), std::string::npos);
    }
    // The same folder is accepted once the file can be read, so the refusal came from the mode and
    // not from the place.
    chmod((dir.path() / "locked" / "RIVO.DAT").c_str(), 0644);
    EXPECT_EQ(Locate({{"HOME", dir.str() + "/home"}}, dir.str() + "/locked").folder, dir.str() + "/locked")
        << "a readable database is the portable set-up";
}

// The installed files' folder is never the user's, however it is reached.
TEST(LinuxDataFolder, FolderOfTheInstalledFilesIsNeverTheDataFolder)
{
    TempDir dir;
    const std::string shipped = dir.str() + "/usr/share/org.rivo.Rivo";
    // The installed folder has a RIVO.DAT of its own and would otherwise pass as a portable
    // folder.
    dir.write("usr/share/org.rivo.Rivo/RIVO.DAT", "");
    fs::create_directories(dir.path() / "xdg");
    // With XDG_DATA_HOME set to xdg, the data folder becomes xdg/rivo, a link to the installed
    // files. Comparing path texts would miss it; the folders themselves must be compared.
    fs::create_symlink(shipped, dir.path() / "xdg" / "rivo");
    fs::create_directories(dir.path() / "home");
    const std::string home = dir.str() + "/home";
    // Each case reaches the installed folder by another rule: as the current folder, through
    // RIVO_HOME with a closing slash, and through the link under XDG_DATA_HOME.
    const std::pair<std::map<std::string, std::string>, std::string> cases[] = {
        {{{"HOME", home}}, shipped},
        {{{"HOME", home}, {"RIVO_HOME", shipped + "/"}}, dir.str()},
        {{{"HOME", home}, {"XDG_DATA_HOME", dir.str() + "/xdg"}}, dir.str()},
    };
    for (const auto& [environment, current] : cases) {
        const DataFolder::Location location = Locate(environment, current, shipped);
        EXPECT_EQ(location.folder, "");
        EXPECT_NE(location.error.find(" holds the files installed with Rivo, which the next install replaces"), std::string::npos)
            << location.error;
    }
    // Passing a shipped folder does no harm by itself: with an ordinary home folder the usual
    // place is still chosen.
    EXPECT_EQ(Locate({{"HOME", home}}, dir.str(), shipped).folder, home + "/.local/share/rivo");
}

TEST(LinuxDataFolder, UnreadableRivoHomeIsTold)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every folder";
    TempDir dir;
    dir.write("locked/.keep", "");
    chmod((dir.path() / "locked").c_str(), 0);
    const DataFolder::Location location = Locate({{"RIVO_HOME", dir.str() + "/locked"}}, dir.str());
    // The mode is put back before the check, since a folder of mode 0 cannot be listed or emptied
    // by an ordinary user.
    chmod((dir.path() / "locked").c_str(), 0755);
    EXPECT_EQ(location.error, "RIVO_HOME names " + dir.str() + "/locked, which Rivo is not allowed to read.");
}
