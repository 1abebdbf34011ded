// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks that data files are found without regard to case in the start
// directory, that only regular files of a sane size are data files, and
// that they are replaced whole or not at all, one copy of the program at a
// time.
#include "core/database/DiscDatabase.h"
#include "platform/linux/LinuxDataFiles.h"
#include "platform/linux/SaveLock.h"
#include "support/SshfsMount.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <functional>
#include <atomic>
#include <csignal>
#include <thread>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace rivo;

namespace fs = std::filesystem;

// The folder holds the name in lower case while the program asks in upper case. Reading and
// replacing must both reach that one file and must not make a second one beside it.
TEST(LinuxDataFiles, NamesAreMatchedWithoutRegardToCase)
{
    TempDir dir;
    dir.write("start/rivo.dat", "old\r\n");
    const std::string startDir = (dir.path() / "start").string();
    LinuxDataFiles files(startDir);

    const DataFiles::ReadResult read = files.read("RIVO.DAT");
    EXPECT_TRUE(read.ok()) << read.error;
    EXPECT_TRUE(read.found);
    EXPECT_EQ(read.bytes, "old\r\n");

    // The length is given because the text holds a zero byte, at which a plain string constructor
    // would stop. 12 is the eleven characters written plus the literal's own closing zero, so the
    // file must come back with a zero in the middle and one at the end.
    const std::string bytes("new\r\n\0\xff end", 12);
    ASSERT_TRUE(files.replace("RIVO.DAT", bytes).ok());
    ASSERT_TRUE(files.replace("RIVO.TIP", "tips").ok());
    // The existing file keeps its lower-case name, while RIVO.TIP, which did not exist, gets the
    // spelling it was asked for with. Upper case sorts before lower case, hence this order.
    EXPECT_EQ(EntriesOf(startDir), (std::vector<std::string> {"RIVO.TIP", "rivo.dat"}));
    EXPECT_EQ(dir.read("start/rivo.dat"), bytes);
    EXPECT_EQ(files.read("rivo.tip").bytes, "tips");
    // A missing file is no error: ok() holds and only found is false. Callers have to look at both
    // to tell an absent file from an unreadable one.
    const DataFiles::ReadResult missing = files.read("RIVO.SAV");
    EXPECT_TRUE(missing.ok()) << missing.error;
    EXPECT_FALSE(missing.found);
}

// On Linux two spellings are two files. In "both" one of them is the upper-case name, in "mixed"
// neither is. What matters is that reads and writes under different spellings settle on the same
// file, or a save would vanish from the next read.
TEST(LinuxDataFiles, SeveralSpellingsReadAndWriteTheSameFile)
{
    TempDir dir;
    dir.write("both/rivo.dat", "lower");
    dir.write("both/RIVO.DAT", "upper");
    dir.write("mixed/rivo.dat", "lower");
    dir.write("mixed/Rivo.Dat", "mixed");
    for (const char* folder : {"both", "mixed"}) {
        const std::string startDir = (dir.path() / folder).string();
        LinuxDataFiles files(startDir);
        // The test does not fix which file is picked in "mixed". It takes whatever the first read
        // gives and holds the later calls to that.
        const std::string before = files.read("rivo.dat").bytes.str();
        EXPECT_EQ(files.read("RIVO.DAT").bytes, before) << folder;
        ASSERT_TRUE(files.replace("RIVO.DAT", "written").ok());
        EXPECT_EQ(files.read("rivo.dat").bytes, "written") << folder;
    }
    // Where the upper-case spelling exists it is the one used, and its lower-case twin is left
    // untouched.
    EXPECT_EQ(dir.read("both/RIVO.DAT"), "written");
    EXPECT_EQ(dir.read("both/rivo.dat"), "lower");

    const std::string startDir = (dir.path() / "both").string();
    LinuxDataFiles files(startDir);
    // No spelling of this name exists yet, so the file is made in upper case although it was asked
    // for in lower case.
    ASSERT_TRUE(files.replace("rivo.sav", "backup").ok());
    EXPECT_EQ(dir.read("both/RIVO.SAV"), "backup");
}

// A file set aside takes the first free name and replaces none.
TEST(LinuxDataFiles, SetAsideRenamesToTheFirstFreeNameAndReplacesNothing)
{
    TempDir dir;
    dir.write("rivo.tip", "first");
    dir.write("RIVO.TIP.refused", "kept before");
    LinuxDataFiles files(dir.str());
    // The file is found as rivo.tip. The wanted name is taken already, so a number is added:
    // RIVO.TIP.refused.2 is the first one free.
    const DataFiles::SetAside aside = files.setAside("RIVO.TIP", "RIVO.TIP.refused");
    ASSERT_TRUE(aside.ok()) << aside.error;
    EXPECT_EQ(aside.name, "RIVO.TIP.refused.2");
    EXPECT_EQ(dir.read("RIVO.TIP.refused.2"), "first");
    EXPECT_EQ(dir.read("RIVO.TIP.refused"), "kept before");
    EXPECT_FALSE(files.read("RIVO.TIP").found);
    EXPECT_FALSE(files.setAside("RIVO.TIP", "RIVO.TIP.refused").ok()) << "there is none left to set aside";
}

// The current directory belongs to the whole process and may change at any time, so the data files
// must not depend on it. A third folder with a RIVO.DAT of its own is made current, to catch a
// read or a write that went there.
TEST(LinuxDataFiles, FilesLiveInTheStartDirectoryWhateverIsCurrent)
{
    TempDir dir;
    dir.write("first/RIVO.DAT", "first");
    dir.write("second/RIVO.DAT", "second");
    dir.write("elsewhere/RIVO.DAT", "elsewhere");
    LinuxDataFiles files((dir.path() / "first").string());
    const fs::path before = fs::current_path();
    fs::current_path(dir.path() / "elsewhere");

    EXPECT_EQ(files.read("rivo.dat").bytes, "first");
    // The same object can be pointed at another folder, and its next read already comes from
    // there.
    files.useFolder((dir.path() / "second").string());
    EXPECT_EQ(files.read("rivo.dat").bytes, "second");
    // EXPECT is used between the two changes of the current directory because a failed ASSERT
    // would leave the test at once, and later tests would then run in this folder.
    EXPECT_TRUE(files.replace("RIVO.DAT", "written").ok());
    fs::current_path(before);

    EXPECT_EQ(dir.read("second/RIVO.DAT"), "written");
    EXPECT_EQ(dir.read("elsewhere/RIVO.DAT"), "elsewhere");
}

TEST(LinuxDataFiles, ReplaceKeepsPermissionsAndWritesThroughLinks)
{
    TempDir dir;
    const fs::path dat = dir.write("start/RIVO.DAT", "old");
    // Mode 0640 differs from the 0644 a new file gets under the usual umask of 022, so a
    // replacement that forgot to copy the mode would show.
    fs::permissions(dat, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    dir.write("elsewhere/real.tip", "old tips");
    // The relative target is resolved from the link's own folder, start, and not from the current
    // directory.
    fs::create_symlink("../elsewhere/real.tip", dir.path() / "start" / "RIVO.TIP");
    const std::string startDir = (dir.path() / "start").string();
    LinuxDataFiles files(startDir);

    ASSERT_TRUE(files.replace("rivo.dat", "new").ok());
    ASSERT_TRUE(files.replace("RIVO.TIP", "new tips").ok());

    EXPECT_EQ(dir.read("start/RIVO.DAT"), "new");
    EXPECT_EQ(fs::status(dat).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Renaming a new file over the link would have turned it into a plain file and left real.tip
    // with the old tips. The save has to follow the link first and replace what it points to.
    EXPECT_TRUE(fs::is_symlink(dir.path() / "start" / "RIVO.TIP"));
    EXPECT_EQ(dir.read("elsewhere/real.tip"), "new tips");
    // Neither folder may keep a temporary file. The target's folder is checked too, since that is
    // where the linked file was replaced.
    EXPECT_EQ(EntriesOf(dir.path() / "start"), (std::vector<std::string> {"RIVO.DAT", "RIVO.TIP"}));
    EXPECT_EQ(EntriesOf(dir.path() / "elsewhere"), (std::vector<std::string> {"real.tip"}));
}

// Tests run as root, where a read-only folder stops nothing; these are
// failures root meets too.
TEST(LinuxDataFiles, FirstWriteMakesTheMissingFolderPrivateToTheUser)
{
    // A first start has no data folder. Reading must report "not found" without an error and
    // without making anything; only the first save makes the folders.
    TempDir dir;
    const std::string startDir = (dir.path() / "home" / ".local" / "share" / "rivo").string();
    LinuxDataFiles files(startDir);
    const DataFiles::ReadResult read = files.read("rivo.dat");
    EXPECT_TRUE(read.ok() && !read.found) << read.error;
    EXPECT_FALSE(fs::exists(dir.path() / "home")) << "reading makes nothing";

    ASSERT_TRUE(files.replace("RIVO.DAT", "written").ok());
    EXPECT_EQ(dir.read("home/.local/share/rivo/RIVO.DAT"), "written");
    // The levels made on the way down have to be private as well as the last one. The mask drops
    // bits outside the permissions, and what is left must be 0700 exactly.
    for (const char* folder : {"home", "home/.local/share", "home/.local/share/rivo"})
        EXPECT_EQ(fs::status(dir.path() / folder).permissions() & fs::perms::all, fs::perms::owner_all) << folder;
}

// The whole message is compared, since it is what tells the user the cause and whether the old
// file is still there. These failures come from the kind of thing in the way, not from permission
// bits, so they also happen to root.
TEST(LinuxDataFiles, FailedReplaceNamesTheReasonAndKeepsTheOldFile)
{
    TempDir dir;
    dir.write("not-a-folder", "plain file");
    fs::create_directories(dir.path() / "start" / "RIVO.DAT");
    struct Case {
        std::string startDir;
        std::string message;
    };
    // In the first case the path leads through a plain file, so the folder cannot be made. In the
    // second the start directory is itself a plain file. In the third a folder already has the
    // name RIVO.DAT.
    const Case cases[] = {
        {(dir.path() / "not-a-folder" / "rivo").string(),
         "Could not make the folder " + (dir.path() / "not-a-folder" / "rivo").string() +
             " for RIVO.DAT: a file is in its way. Nothing was written."},
        {(dir.path() / "not-a-folder").string(),
         "Could not write RIVO.DAT in " + (dir.path() / "not-a-folder").string() +
             ": the folder is not a folder. The previous file was kept."},
        {(dir.path() / "start").string(),
         "Could not write RIVO.DAT in " + (dir.path() / "start").string() +
             ": a folder of that name is in the way. The previous file was kept."},
    };
    for (const Case& c : cases) {
        LinuxDataFiles files(c.startDir);
        EXPECT_EQ(files.replace("RIVO.DAT", "bytes").error, c.message);
    }
    EXPECT_EQ(dir.read("not-a-folder"), "plain file");

    // Reading a folder in the file's place must be an error and not "not found". A caller that
    // took it for a missing file would go on as if there were no data yet.
    const std::string startDir = (dir.path() / "start").string();
    LinuxDataFiles files(startDir);
    const DataFiles::ReadResult read = files.read("RIVO.DAT");
    EXPECT_FALSE(read.ok());
    EXPECT_FALSE(read.found);
    EXPECT_NE(read.error.find((dir.path() / "start" / "RIVO.DAT").string()), std::string::npos) << read.error;
}

// A replacement is a new file put in the old one's place, which needs rights on the folder and not
// on the file. The old file's mode would therefore not stop it, and root is not stopped by modes
// anyway, so write protection has to be looked for on purpose.
TEST(LinuxDataFiles, WriteProtectedFileIsNotReplaced)
{
    TempDir dir;
    const fs::path dat = dir.write("start/RIVO.DAT", "protected");
    fs::permissions(dat, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string startDir = (dir.path() / "start").string();
    LinuxDataFiles files(startDir);

    EXPECT_EQ(files.replace("RIVO.DAT", "new").error,
              "Could not write RIVO.DAT in " + startDir + ": the file is write-protected. The previous file was kept.");
    EXPECT_EQ(dir.read("start/RIVO.DAT"), "protected");
    EXPECT_EQ(EntriesOf(startDir), (std::vector<std::string> {"RIVO.DAT"}));
    // Write protection concerns saving only; the file is still read as usual.
    EXPECT_EQ(files.read("rivo.dat").bytes, "protected");
}

TEST(LinuxDataFiles, WriteCutShortLeavesTheOldFileWhole)
{
    TempDir dir;
    const std::string old = "the database as it was\r\n";
    dir.write("start/RIVO.DAT", old);
    const std::string startDir = (dir.path() / "start").string();
    LinuxDataFiles files(startDir);

    // A file size limit stops the write part way, as a full disk would.
    rlimit saved {};
    // Only the soft limit is lowered below. The hard limit stays as it was, so the old value can
    // be set again without special rights.
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // 4096 bytes are enough for the old file but far too few for the 100000 of the save, so the
    // write fails after some bytes have already gone out.
    small.rlim_cur = 4096;
    // By default SIGXFSZ ends the process. With the signal ignored, the write fails with an error
    // instead, which replace can then report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const Result result = files.replace("RIVO.DAT", std::string(100000, 'n'));
    // The limit holds for the whole process, so it is lifted before the checks, which may write
    // output of their own.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(result.error,
              "Could not write RIVO.DAT in " + startDir + ": the file would be too large. The previous file was kept.");
    EXPECT_EQ(dir.read("start/RIVO.DAT"), old);
    // The partly written temporary file must be gone as well, not only the old file kept.
    EXPECT_EQ(EntriesOf(startDir), (std::vector<std::string> {"RIVO.DAT"}));
}

TEST(LinuxDataFiles, AFileReadInPiecesGivesWhatAWholeReadGives)
{
    TempDir dir;
    std::string bytes;
    // The lines add up to 228890 bytes, so with room for 1000 at a time the loop below needs at
    // least 229 pieces. The numbered lines would show a piece lost, repeated or out of order.
    for (int n = 0; n < 20000; ++n)
        bytes += "line " + std::to_string(n) + "\r\n";
    dir.write("rivo.dat", bytes);
    LinuxDataFiles files(dir.path().string());

    DataFiles::FileInPieces opened = files.readInPieces("RIVO.DAT");
    ASSERT_TRUE(opened.ok()) << opened.error;
    ASSERT_TRUE(opened.found);
    std::string read;
    char room[1000];
    // A piece may be shorter than the room offered, so a short one does not mean the end. Only a
    // piece of length 0 without an error does.
    for (;;) {
        const DataFiles::PieceReader::Piece piece = opened.pieces->read(room, sizeof room);
        ASSERT_TRUE(piece.ok()) << piece.error;
        ASSERT_LE(piece.value, sizeof room);
        if (piece.value == 0)
            break;
        read.append(room, piece.value);
    }
    EXPECT_EQ(read, bytes);

    // A missing file is told the same way as by read: ok() holds and found is false.
    const DataFiles::FileInPieces missing = files.readInPieces("RIVO.TIP");
    EXPECT_TRUE(missing.ok());
    EXPECT_FALSE(missing.found);
}

// A name in the data folder may lead to something that is no ordinary file. Opening a pipe with
// nobody at its other end would normally block, and /dev/zero has no end to read up to, so the
// kind and size must be known before any contents are read.
TEST(LinuxDataFiles, OnlyRegularFilesOfASaneSizeAreDataFiles)
{
    TempDir dir;
    const fs::path start = dir.path() / "start";
    fs::create_directories(start);
    ASSERT_EQ(mkfifo((start / "RIVO.DAT").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", start / "RIVO.TIP");
    {
        // Sparse: one byte past the limit costs no disk.
        const int fd = ::open((start / "RIVO.SAV").c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, LinuxDataFiles::MaxFileSize + 1), 0);
        ::close(fd);
    }
    const std::string startDir = start.string();
    LinuxDataFiles files(startDir);
    struct Case {
        const char* name;
        std::string read;
        std::string write;   // empty: the write is allowed
    };
    // The messages follow the link differently: a failed read names the path in the start
    // directory, while a failed write names the target, "zero in /dev". The oversized file cannot
    // be read but may be replaced, since the new contents are what has to fit.
    const Case cases[] = {
        {"RIVO.DAT", "Could not read " + startDir + "/RIVO.DAT: it is a named pipe, not a data file.",
         "Could not write RIVO.DAT in " + startDir + ": it is a named pipe, not a data file. The previous file was kept."},
        {"RIVO.TIP", "Could not read " + startDir + "/RIVO.TIP: it is a device, not a data file.",
         "Could not write zero in /dev: it is a device, not a data file. The previous file was kept."},
        {"RIVO.SAV", "Could not read " + startDir + "/RIVO.SAV: it is larger than the 64 MiB a data file may hold.", ""},
    };
    // The whole read, the read in pieces and the replacement are tried on each name, so that none
    // of these ways in goes without the check.
    for (const Case& c : cases) {
        const DataFiles::ReadResult read = files.read(c.name);
        EXPECT_FALSE(read.ok()) << c.name;
        EXPECT_EQ(read.error, c.read);
        EXPECT_TRUE(read.bytes.empty()) << c.name;
        const DataFiles::FileInPieces pieces = files.readInPieces(c.name);
        EXPECT_EQ(pieces.error, c.read);
        EXPECT_FALSE(pieces.pieces) << c.name;
        const Result written = files.replace(c.name, "new");
        EXPECT_EQ(written.error, c.write);
    }
    // The refused writes must leave the pipe a pipe and the link a link. Replacing either by a
    // regular file would have looked like success.
    EXPECT_EQ(fs::status(start / "RIVO.DAT").type(), fs::file_type::fifo);
    EXPECT_TRUE(fs::is_symlink(start / "RIVO.TIP"));
    EXPECT_EQ(dir.read("start/RIVO.SAV"), "new");

    // One byte more than the limit is refused before the old file is touched. The limit thus holds
    // in both directions, and a save cannot make a file that the next read would refuse.
    const std::string tooLarge = std::string(static_cast<std::size_t>(LinuxDataFiles::MaxFileSize) + 1, 'x');
    EXPECT_EQ(files.replace("RIVO.SAV", tooLarge).error,
              "Could not write RIVO.SAV in " + startDir + ": it would be larger than the 64 MiB a data file may hold. The previous file was kept.");
    EXPECT_EQ(dir.read("start/RIVO.SAV"), "new");
}

// A save writes to a hidden temporary file first, and a killed one leaves that behind. The next
// save of the same file clears it away, but must recognise its own names exactly so as not to
// delete something else.
TEST(LinuxDataFiles, LeftoversOfKilledSavesGoAtTheNextSave)
{
    TempDir dir;
    dir.write("start/RIVO.DAT", "old");
    // A leftover is a dot, the file's exact name, another dot and six letters or digits. The
    // others each miss on one point: five characters, seven, a hyphen, another data file's name,
    // no leading dot, or lower case.
    const std::vector<std::string> leftovers = {".RIVO.DAT.a1B2c3", ".RIVO.DAT.XXXXXX"};
    const std::vector<std::string> others = {".RIVO.DAT.a1B2c", ".RIVO.DAT.a1B2c3d", ".RIVO.DAT.a1-2c3", ".RIVO.TIP.a1B2c3", "RIVO.DAT.a1B2c3",
                                             ".rivo.dat.a1B2c3"};
    for (const std::string& name : leftovers)
        dir.write("start/" + name, "half a save");
    for (const std::string& name : others)
        dir.write("start/" + name, "not ours");
    // "folder" has six letters, so this name fits the pattern of a leftover. It must stay all the
    // same, because it is a directory.
    fs::create_directories(dir.path() / "start" / ".RIVO.DAT.folder");
    const std::string startDir = (dir.path() / "start").string();
    LinuxDataFiles files(startDir);

    ASSERT_TRUE(files.replace("RIVO.DAT", "new").ok());
    std::vector<std::string> expected = others;
    expected.push_back(".RIVO.DAT.folder");
    expected.push_back("RIVO.DAT");
    // EntriesOf gives the names in sorted order, so the expected list is sorted to match.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(EntriesOf(startDir), expected);
    EXPECT_EQ(dir.read("start/RIVO.DAT"), "new");
}

// Several processes add to one file at once through read-check-write: with
// the folder's lock every addition is kept.
TEST(LinuxDataFiles, UpdatesFromSeveralProcessesAreNeverLost)
{
    // Four processes with 25 rounds each must leave 100 lines. If two of them read the same
    // contents and both wrote, the later write would drop the earlier one's line.
    TempDir dir;
    dir.write("start/RIVO.DAT", "");
    const std::string startDir = (dir.path() / "start").string();
    constexpr int Processes = 4;
    constexpr int Rounds = 25;
    std::vector<pid_t> children;
    for (int p = 0; p < Processes; ++p) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Each child makes its own object after the fork, so the copies share the folder and
            // nothing set up in advance.
            LinuxDataFiles files(startDir);
            for (int round = 0; round < Rounds; ++round) {
                const std::string line = std::to_string(p) + "," + std::to_string(round) + "\r\n";
                // The callback gets the contents as they are at the time of the save and puts the
                // new ones into bytes. The line has to be built on now, not on anything read
                // earlier, or other writers' lines would be lost.
                const Result result = files.update("RIVO.DAT", [&](DataFiles::ReadResult& now, FileBytes& bytes) {
                    bytes = now.bytes.str() + line;
                    return Result::success();
                });
                if (!result.ok())
                    _exit(1);
            }
            // _exit leaves at once, without destroying the inherited TempDir and without going on
            // into the rest of the test run.
            _exit(0);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::string bytes = dir.read("start/RIVO.DAT");
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), Processes * Rounds);
    // Finding each writer's last line, on top of the right count, shows that no process stopped
    // early while the number came out right by chance.
    for (int p = 0; p < Processes; ++p)
        EXPECT_NE(bytes.find(std::to_string(p) + "," + std::to_string(Rounds - 1) + "\r\n"), std::string::npos);
    EXPECT_EQ(EntriesOf(startDir), (std::vector<std::string> {"RIVO.DAT"}));
}

TEST(LinuxDataFiles, ASaveWaitsWhileAnotherCopyHoldsTheFolder)
{
    TempDir dir;
    dir.write("start/RIVO.DAT", "old");
    const std::string startDir = (dir.path() / "start").string();
    // The lock is taken on the folder itself. A read-only descriptor is enough for flock, and no
    // extra file is needed.
    const int held = ::open(startDir.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);

    std::atomic<bool> saved = false;
    // A thread can stand in for another copy of the program, because flock belongs to the opened
    // file and not to the process: the save opens the folder anew and so meets the lock held here.
    std::thread save([&] {
        LinuxDataFiles files(startDir);
        EXPECT_TRUE(files.replace("RIVO.DAT", "new").ok());
        saved = true;
    });
    // Without the lock the save would long be done after 300 milliseconds. Both the flag and the
    // file are checked, so a save that wrote first and waited afterwards would be caught too.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(saved);
    EXPECT_EQ(dir.read("start/RIVO.DAT"), "old");
    ::close(held);
    // Closing the only descriptor released the lock, so the waiting save can go on, and join
    // returns once it is done.
    save.join();
    EXPECT_EQ(dir.read("start/RIVO.DAT"), "new");
}

// The link RIVO.DAT is moved from A's file to B's while a save waits for
// A's folder: the save reads B's file and writes B's file, and A's is left
// as it was.
TEST(LinuxDataFiles, ASaveWritesTheFileItReadWhenTheLinkChangesMeanwhile)
{
    TempDir dir;
    dir.write("a/RIVO.DAT", "A1\r\n");
    dir.write("b/RIVO.DAT", "B1\r\n");
    fs::create_directories(dir.path() / "start");
    fs::create_symlink("../a/RIVO.DAT", dir.path() / "start" / "RIVO.DAT");
    const std::string heldFolder = (dir.path() / "a").string();
    // The lock is taken in the folder the link points to, not in start. A save that locked only
    // the link's folder would not wait here.
    const int held = ::open(heldFolder.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);

    std::string seen;
    const std::string startDir = (dir.path() / "start").string();
    std::thread save([&] {
        LinuxDataFiles files(startDir);
        // The callback notes what it was given, so the test can tell the file that was read from
        // the file that was written.
        const Result saved = files.update("RIVO.DAT", [&](DataFiles::ReadResult& now, FileBytes& bytes) {
            seen = now.bytes.str();
            bytes = now.bytes.str() + "edit\r\n";
            return Result::success();
        });
        EXPECT_TRUE(saved.ok()) << saved.error;
    });
    // This gives the save time to look up the link and reach A's lock. The link is then moved
    // while the lock is still held, so the save's first answer is out of date by the time it gets
    // the lock.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    fs::remove(dir.path() / "start" / "RIVO.DAT");
    fs::create_symlink("../b/RIVO.DAT", dir.path() / "start" / "RIVO.DAT");
    ::close(held);
    save.join();
    // After the wait the link has to be looked up again. Had the save kept its first answer, it
    // would have seen A1 and written A's file; mixing the two would have put A1 and the edit into
    // B.
    EXPECT_EQ(seen, "B1\r\n");
    EXPECT_EQ(dir.read("b/RIVO.DAT"), "B1\r\nedit\r\n");
    EXPECT_EQ(dir.read("a/RIVO.DAT"), "A1\r\n");
    EXPECT_TRUE(fs::is_symlink(dir.path() / "start" / "RIVO.DAT"));
}

// A save killed at any point (kill -9) leaves the old file or the new one,
// byte for byte, and the next save takes away what the killed one left.
TEST(LinuxDataFiles, SaveKilledAnywhereLeavesTheOldOrTheNewFile)
{
    TempDir dir;
    const std::string startDir = (dir.path() / "start").string();
    // The number and the filling letter differ from one round to the next, so a file cut short or
    // mixed from two versions equals neither. 256 KiB makes the write long enough for a kill to
    // fall inside it.
    const auto version = [](int n) { return "version " + std::to_string(n) + "\r\n" + std::string(256 * 1024, static_cast<char>('a' + n % 26)); };
    dir.write("start/RIVO.DAT", version(0));

    // The save runs in a child so that SIGKILL can hit it while the test goes on. A failed fork
    // returns -1, which the callers check for.
    const auto saveInChild = [&](const std::string& bytes) {
        const pid_t child = fork();
        if (child == 0) {
            LinuxDataFiles files(startDir);
            _exit(files.replace("RIVO.DAT", bytes).ok() ? 0 : 1);
        }
        return child;
    };
    // How long one whole save takes here (the quickest of three), so the
    // kills fall all over it.
    std::int64_t span = INT64_MAX;
    for (int n = 1; n <= 3; ++n) {
        const auto started = std::chrono::steady_clock::now();
        const pid_t child = saveInChild(version(1));
        ASSERT_GT(child, 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        span = std::min<std::int64_t>(span, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started).count());
    }

    // The timing saves above ended well, so version 1 is what the file holds when the kills begin.
    // From here on held is the last version known to be whole in the file.
    std::string held = version(1);
    int keptOld = 0;
    int tookNew = 0;
    constexpr int Rounds = 150;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Rounds 2 to 39 run however slow the machine is. After them the loop goes on to round 151 at
    // most, or until the five seconds are over.
    for (int round = 2; round < Rounds + 2 && (round < 40 || std::chrono::steady_clock::now() < deadline); ++round) {
        int status = 0;
        const std::string next = version(round);
        const pid_t child = saveInChild(next);
        ASSERT_GT(child, 0);
        // The delay climbs from nothing to almost twice the time of a save and starts again every
        // 40 rounds: round 10 waits half a span, round 20 a whole one, round 39 1.95 spans, and
        // round 40 nothing.
        usleep(static_cast<useconds_t>(span * 2 * (round % 40) / 40));
        // The save may already be done by now. Its process number cannot have gone to another
        // process, because the child has not been waited for yet, so the signal hits nothing else.
        kill(child, SIGKILL);
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const std::string now = dir.read("start/RIVO.DAT");
        // Reaching the new version moves held forward. Otherwise the file must equal held byte for
        // byte, and the next round is compared with that same version again.
        if (now == next) {
            ++tookNew;
            held = next;
        } else {
            ASSERT_EQ(now, held) << "round " << round << ": neither the old nor the new file";
            ++keptOld;
        }
    }
    // Both outcomes have to occur. If every kill came too early, or every one too late, the test
    // would pass without having hit the save itself.
    EXPECT_GT(keptOld, 0);
    EXPECT_GT(tookNew, 0);

    LinuxDataFiles files(startDir);
    ASSERT_TRUE(files.replace("RIVO.DAT", "last").ok());
    EXPECT_EQ(EntriesOf(startDir), (std::vector<std::string> {"RIVO.DAT"}));
}

// Two copies of Rivo on one RIVO.DAT, each reading it and saving a little
// later, over and over: one adds new entries, the other keeps rewriting an
// entry it read. Neither loses the other's change.
TEST(LinuxDataFiles, TwoCopiesSavingAtOnceKeepEveryChange)
{
    TempDir dir;
    // The first nine records are fixed ones and left blank here. The entry after them is therefore
    // record FirstDiscEntry, the one that the second copy rewrites.
    std::string fixed;
    for (int n = 1; n <= 9; ++n)
        fixed += "0,0,\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
    dir.write("start/RIVO.DAT", fixed + "0,0,\"Entry\",\"\",\"\",\"\",\"E\",\" 1\"\r\n");
    const std::string startDir = (dir.path() / "start").string();
    constexpr int Rounds = 40;

    const auto copy = [&](bool appends) {
        const pid_t child = fork();
        if (child != 0)
            return child;
        LinuxDataFiles files(startDir);
        for (int round = 0; round < Rounds; ++round) {
            // The table is read afresh each round and then grows old during the sleep, in which
            // the other copy may save. The save has to bring its own change together with what the
            // file holds by then.
            DiscRecords table = LoadDiscTable(files, {}).table;
            Result saved;
            if (appends) {
                // These pauses repeat every 7 rounds and the other copy's every 5, so the two keep
                // meeting at different points of their work.
                usleep(static_cast<useconds_t>(round % 7 * 300));
                saved = AppendToDatabase(files, DiscRecord{0, 0, "Added " + std::to_string(round), "", "", "", "A", ""}, table);
            } else {
                table[FirstDiscEntry].Title = "Rewritten " + std::to_string(round);
                usleep(static_cast<useconds_t>(round % 5 * 400));
                saved = RewriteDatabase(files, table);
            }
            if (!saved.ok())
                _exit(1);
        }
        _exit(0);
    };
    // Both children are started before either is waited for; otherwise they would save one after
    // the other and not compete.
    const pid_t children[] = {copy(true), copy(false)};
    for (const pid_t child : children) {
        ASSERT_GT(child, 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    LinuxDataFiles files(startDir);
    const DiscRecords table = LoadDiscTable(files, {}).table;
    // The entry that was there plus the 40 added ones give FirstDiscEntry + 40 records. A lost
    // addition would make it fewer, and one written twice would make it more.
    ASSERT_EQ(table.RecCount(), FirstDiscEntry + Rounds);
    EXPECT_EQ(table[FirstDiscEntry].Title, "Rewritten " + std::to_string(Rounds - 1));
    // There is just one appending copy, so its entries must stand in the order of its rounds,
    // directly after the first entry.
    for (int round = 0; round < Rounds; ++round)
        EXPECT_EQ(table[FirstDiscEntry + 1 + round].Title, "Added " + std::to_string(round));
}

// Four copies of Rivo read one RIVO.DAT and save at once, round after round:
// one deletes its entry (the later ones move down), three edit theirs. Every
// save that succeeded is in the file afterwards. (Run with a busy loop
// beside it on one core, `taskset -c 0`, it held over thousands of rounds.)
TEST(LinuxDataFiles, FourCopiesDeletingAndEditingAtOnceLoseNoChange)
{
    TempDir dir;
    const std::string startDir = (dir.path() / "start").string();
    const auto entry = [](const std::string& title) { return "0,0,\"" + title + "\",\"\",\"\",\"\",\"" + title + "\",\" 1\"\r\n"; };
    // Writer 2 owns "W2A" and "W2B". It changes only the A entry; the B entries are there to show
    // damage to records that nobody meant to touch.
    const auto own = [](int writer, char which) { return "W" + std::to_string(writer) + which; };
    constexpr int Writers = 4;
    constexpr int Rounds = 60;
    for (int round = 0; round < Rounds; ++round) {
        std::string bytes;
        for (int n = 1; n < FirstDiscEntry; ++n)
            bytes += "0,0,\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
        for (int writer = 0; writer < Writers; ++writer)
            bytes += entry(own(writer, 'A')) + entry(own(writer, 'B'));
        dir.write("start/RIVO.DAT", bytes);
        // The deleter changes from round to round, so the removed entry stands in turn before,
        // between and after the edited ones. Deleting W0A moves the edited entries of all the
        // other writers, deleting W3A moves none of them.
        const int deleter = round % Writers;
        pid_t children[Writers];
        for (int writer = 0; writer < Writers; ++writer) {
            children[writer] = fork();
            if (children[writer] != 0)
                continue;
            LinuxDataFiles files(startDir);
            DiscRecords table = LoadDiscTable(files, {}).table;
            // The pauses differ between the writers and shift with the round. In round 0 they are
            // 0, 600, 200 and 800 microseconds, in round 1 400, 0, 600 and 200.
            usleep(static_cast<useconds_t>((round * 7 + writer * 13) % 5 * 200));
            // The entry is looked up by title, since another writer may already have deleted one
            // before it. The number found holds for this copy's table only and may be out of date
            // in the file when the save comes.
            int mine = 0;
            for (int record = FirstDiscEntry; record <= table.RecCount(); ++record)
                if (table[record].Title == own(writer, 'A'))
                    mine = record;
            // Leaving with 2 tells an entry that was missing at the read from a save that failed,
            // which leaves with 1.
            if (mine == 0)
                _exit(2);
            if (writer == deleter)
                _exit(RewriteDatabaseWithout(files, table, mine).ok() ? 0 : 1);
            table[mine].Title += " edited";
            _exit(RewriteDatabase(files, table).ok() ? 0 : 1);
        }
        std::string titles;
        bool saved[Writers];
        // All four must have ended before the file is read, or a save still under way would look
        // like a lost change.
        for (int writer = 0; writer < Writers; ++writer) {
            ASSERT_GT(children[writer], 0);
            int status = 0;
            ASSERT_EQ(waitpid(children[writer], &status, 0), children[writer]);
            saved[writer] = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            EXPECT_TRUE(saved[writer]) << "round " << round << ", writer " << writer;
        }
        LinuxDataFiles files(startDir);
        const DiscRecords table = LoadDiscTable(files, {}).table;
        // The brackets mark where a title begins and ends, so a search for "[W0A]" does not also
        // find "[W0A edited]".
        for (int record = FirstDiscEntry; record <= table.RecCount(); ++record)
            titles += "[" + table[record].Title + "]";
        for (int writer = 0; writer < Writers; ++writer) {
            const bool edited = titles.find("[" + own(writer, 'A') + " edited]") != std::string::npos;
            const bool untouched = titles.find("[" + own(writer, 'A') + "]") != std::string::npos;
            // The B entries must be there in every round, whether or not the writers' own saves
            // succeeded.
            EXPECT_NE(titles.find("[" + own(writer, 'B') + "]"), std::string::npos) << "round " << round << ": " << titles;
            if (!saved[writer])
                continue;
            // A deleted entry must not come back in either form: a writer saving an older table
            // could bring it back unedited. For an edited entry the old title must be gone too, or
            // the record would stand there twice.
            if (writer == deleter) {
                EXPECT_TRUE(!edited && !untouched) << "round " << round << ", the delete was lost: " << titles;
            } else {
                EXPECT_TRUE(edited && !untouched) << "round " << round << ", writer " << writer << "'s edit was lost: " << titles;
            }
        }
    }
}

// A save whose bytes are the file's own writes nothing (the file keeps its
// inode); one byte more, and the bytes read moved into the new file, is
// written whole; and a file read grows past the room its length gave.
TEST(LinuxDataFiles, UpdateToTheSameBytesLeavesTheFileAsItIs)
{
    TempDir dir;
    const std::string start(70 * 1024, 'x');
    dir.write("start/RIVO.DAT", start);
    const std::string startDir = (dir.path() / "start").string();
    LinuxDataFiles files(startDir);
    // The inode number tells whether a new file took the old one's place; equal contents alone
    // could not show that.
    struct stat before {};
    ASSERT_EQ(stat((dir.path() / "start/RIVO.DAT").c_str(), &before), 0);

    ASSERT_TRUE(files.update("RIVO.DAT", [](DataFiles::ReadResult& now, FileBytes& bytes) {
        bytes = now.bytes;
        return Result::success();
    }).ok());
    struct stat after {};
    ASSERT_EQ(stat((dir.path() / "start/RIVO.DAT").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);

    // The callback moves the bytes out of now before it extends them. After that now.bytes can no
    // longer be relied on as the file's old contents, so the comparison with the new ones must not
    // depend on it.
    ASSERT_TRUE(files.update("RIVO.DAT", [](DataFiles::ReadResult& now, FileBytes& bytes) {
        FileBytes grown = std::move(now.bytes);
        grown.append(std::string(200 * 1024, 'y'));
        bytes = std::move(grown);
        return Result::success();
    }).ok());
    ASSERT_EQ(stat((dir.path() / "start/RIVO.DAT").c_str(), &after), 0);
    // Here the contents did change, so the save put a new file in place, and that has an inode of
    // its own.
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(dir.read("start/RIVO.DAT"), start + std::string(200 * 1024, 'y'));
    EXPECT_EQ(files.read("RIVO.DAT").bytes, start + std::string(200 * 1024, 'y'));
    EXPECT_EQ(EntriesOf(startDir), (std::vector<std::string> {"RIVO.DAT"}));
}

namespace {

// The table as a start-up reads it, once the file has been still long enough
// for its read to give a stamp.
DiscRecords StampedTable(LinuxDataFiles& files)
{
    // A file written just now gives no stamp at first, so the read is repeated every 10
    // milliseconds, for about three seconds at most.
    for (int attempt = 0; attempt < 300; ++attempt) {
        LoadResult loaded = LoadDiscTable(files, {});
        if (loaded.table.sourceStamp())
            return std::move(loaded.table);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The function returns a value, so the FAIL and ASSERT macros, which return nothing, cannot be
    // used here. The failure is noted and an empty table without a stamp goes back to the caller.
    ADD_FAILURE() << "no read of the file gave a stamp";
    return {};
}

// Writes `text` over the file's bytes at `offset`, in place, and puts the
// file's modification time back as it was.
void OverwriteKeepingTheTime(const fs::path& path, std::size_t offset, const std::string& text)
{
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    // The file is opened without O_TRUNC, and callers pass a text as long as the one it covers, so
    // size and inode stay as they were and only the bytes change.
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(pwrite(fd, text.data(), text.size(), static_cast<off_t>(offset)), static_cast<ssize_t>(text.size()));
    ::close(fd);
    // utimensat takes the access time first and the modification time second. The inode-change
    // time cannot be set this way: on a local file system it moves on, and that is the trace this
    // change leaves.
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

} // namespace

// A save that finds the file with the stamp of the table's read does not read
// it again; one that finds it changed in any way reads what it holds now.
TEST(LinuxDataFiles, AHeldFileIsReadAgainOnlyOnceItsStampMoved)
{
    TempDir dir;
    const fs::path path = dir.write("start/RIVO.DAT", "0,0,\"Entry\"\r\n");
    LinuxDataFiles files((dir.path() / "start").string());
    const DiscRecords table = StampedTable(files);
    ASSERT_TRUE(table.sourceStamp());
    // The bytes and the stamp come from the same read of the table. They have to belong together,
    // because a matching stamp makes the save take these bytes for the file's contents.
    const DataFiles::HeldFile held {table.fileAsRead(), *table.sourceStamp()};

    std::optional<std::string_view> heldSeen;
    std::string readSeen;
    // When the stamp still fits, held is set and bytes stays empty; after a new read it is the
    // other way round. The callback notes both and hands back current(), so the contents do not
    // change.
    const auto look = [&](DataFiles::ReadResult& now, FileBytes& bytes) {
        heldSeen = now.held;
        readSeen = now.bytes.str();
        bytes = now.current();
        return Result::success();
    };
    ASSERT_TRUE(files.update("RIVO.DAT", look, held).ok());
    ASSERT_TRUE(heldSeen);
    // Comparing the addresses shows that the view points into the table's own bytes and that
    // nothing was copied or read again.
    EXPECT_EQ(heldSeen->data(), table.fileAsRead().data()) << "the caller's own bytes";
    EXPECT_EQ(readSeen, "");

    // In 0,0,"Entry" the title begins at byte 5, after four characters and the quote. "Thing" is
    // just as long, so neither size nor modification time gives the change away.
    OverwriteKeepingTheTime(path, 5, "Thing");
    ASSERT_TRUE(files.update("RIVO.DAT", look, held).ok());
    EXPECT_FALSE(heldSeen);
    EXPECT_EQ(readSeen, "0,0,\"Thing\"\r\n");
}

// Whatever another writer did to RIVO.DAT since the table was read, the new
// entry goes after what the file holds at the save.
TEST(LinuxDataFiles, AnAppendSeesEveryChangeMadeSinceTheTableWasRead)
{
    std::string fixed;
    for (int n = 1; n <= 9; ++n)
        fixed += "0,0,\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
    const std::string entry = "0,0,\"Entry\",\"\",\"\",\"\",\"E\",\" 1\"\r\n";
    const std::string theirs = "0,0,\"Theirs\",\"\",\"\",\"\",\"T\",\" 2\"\r\n";
    const std::string ours = "0,1,\"Ours\",\"\",\"\",\"\",\"O\",\" 3\"\r\n";
    // The fixed records come first, then the five characters 0,0," of the entry, so this is the
    // offset of its title in the file.
    const std::size_t title = fixed.size() + 5;
    // Each case changes the file between the read of the table and the save. The file must then
    // hold what the change left, followed by our line, whatever the older table says.
    struct Case {
        const char* what;
        bool rightAfterTheRead;   // else once the read gives a stamp
        std::function<void(const fs::path&)> change;
        std::string expected;     // before our line
    };
    const Case cases[] = {
        {"nothing", false, [](const fs::path&) {}, fixed + entry},
        {"appended in place", false,
         [&](const fs::path& path) {
             std::ofstream(path, std::ios::binary | std::ios::app) << theirs;
         },
         fixed + entry + theirs},
        {"rewritten in place, the size and the time kept", false,
         [&](const fs::path& path) { OverwriteKeepingTheTime(path, title, "Thing"); },
         fixed + "0,0,\"Thing\",\"\",\"\",\"\",\"E\",\" 1\"\r\n"},
        {"the same right after the read", true,
         [&](const fs::path& path) { OverwriteKeepingTheTime(path, title, "Thing"); },
         fixed + "0,0,\"Thing\",\"\",\"\",\"\",\"E\",\" 1\"\r\n"},
        {"replaced by another copy", false,
         [&](const fs::path& path) {
             // Writing a second file and renaming it over the first is how another copy saves, so
             // the path now leads to a new inode. The first entry is missing from that file and
             // must not come back out of the older table.
             const fs::path other = path.parent_path() / "other";
             std::ofstream(other, std::ios::binary) << fixed << theirs;
             fs::rename(other, path);
         },
         fixed + theirs},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const fs::path path = dir.write("start/RIVO.DAT", fixed + entry);
        LinuxDataFiles files((dir.path() / "start").string());
        // A table read straight after the write may have no stamp at all. The save must then see
        // the change just as well, without a stamp to go by.
        const DiscRecords table = c.rightAfterTheRead ? LoadDiscTable(files, {}).table : StampedTable(files);
        c.change(path);
        const Result saved = AppendToDatabase(files, DiscRecord {0, 1, "Ours", "", "", "", "O", " 3"}, table);
        ASSERT_TRUE(saved.ok()) << c.what << ": " << saved.error;
        EXPECT_EQ(dir.read("start/RIVO.DAT"), c.expected + ours) << c.what;
    }
}

// On sshfs a file's inode-change time is its modification time, which a
// tool that changes a file in place may put back: the stamp then stays as
// it was. A save there reads the file again whatever its stamp says, and
// keeps the change.
TEST(LinuxDataFiles, OnSshfsASaveReadsTheFileAgainWhateverItsStamp)
{
    std::string fixed;
    for (int n = 1; n <= 9; ++n)
        fixed += "0,0,\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
    TempDir dir;
    // The file is changed in the served folder, behind the mount's back, while the program works
    // through the mount. That is the position of a second machine on the same share.
    const fs::path served = dir.write("served/RIVO.DAT", fixed + "0,0,\"Entry\",\"\",\"\",\"\",\"E\",\" 1\"\r\n");
    const SshfsMount mount(dir.path() / "served", dir.path() / "mount");
    if (!mount.mounted())
        GTEST_SKIP() << mount.problem();
    LinuxDataFiles files((dir.path() / "mount").string());
    const DiscRecords table = StampedTable(files);
    ASSERT_TRUE(table.sourceStamp()) << "sshfs gives a stamp to read";

    OverwriteKeepingTheTime(served, fixed.size() + 5, "Thing");
    // This checks the ground the test stands on: seen through the mount, the stamp is the same
    // before and after the change. Were it different, the save would read again for that reason
    // and the test would show nothing.
    const std::optional<FileStamp> after = StampOfFile((dir.path() / "mount" / "RIVO.DAT").string());
    ASSERT_TRUE(after);
    EXPECT_EQ(*after, *table.sourceStamp()) << "the change left the stamp sshfs reports as it was";

    ASSERT_TRUE(AppendToDatabase(files, DiscRecord {0, 1, "Ours", "", "", "", "O", " 3"}, table).ok());
    EXPECT_EQ(dir.read("served/RIVO.DAT"),
              fixed + "0,0,\"Thing\",\"\",\"\",\"\",\"E\",\" 1\"\r\n" + "0,1,\"Ours\",\"\",\"\",\"\",\"O\",\" 3\"\r\n");

    // The same for a rewrite of the whole table: the change made elsewhere
    // to another record is kept beside this one's.
    DiscRecords rewritten = StampedTable(files);
    ASSERT_TRUE(rewritten.sourceStamp());
    OverwriteKeepingTheTime(served, fixed.size() + 5, "Other");
    // Record 11 is the line "Ours" just added, after nine fixed records and the entry at 10. The
    // other change hits record 10 after this table was read, so the rewrite must keep the file's
    // version of 10 and the table's version of 11.
    rewritten[11].Title = "Mine";
    ASSERT_TRUE(RewriteDatabase(files, rewritten).ok());
    EXPECT_EQ(dir.read("served/RIVO.DAT"),
              fixed + "0,0,\"Other\",\"\",\"\",\"\",\"E\",\" 1\"\r\n" + "0,1,\"Mine\",\"\",\"\",\"\",\"O\",\" 3\"\r\n");
}

// A lock file beside RIVO.DAT, as another copy of Rivo leaves it while it
// saves: a save takes over one left behind and waits for one that stands,
// then says who holds it and writes nothing.
TEST(LinuxDataFiles, ASaveTakesOverALockLeftBehindAndWaitsForOneThatStands)
{
    // This child ends at once and is waited for, which frees its number. It then serves as the
    // number of a process that is gone.
    const pid_t gone = fork();
    ASSERT_GE(gone, 0);
    if (gone == 0)
        _exit(0);
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
    const auto now = static_cast<std::int64_t>(std::time(nullptr));
    struct Case {
        const char* what;
        LockHolder holder;
        bool taken;
    };
    // On this machine one can look whether the holder's process still exists. For another machine
    // only the age of the lock can decide, so the same holder counts as left behind once it is
    // older than LockStandsSeconds and as standing while it is fresh.
    const Case cases[] = {
        {"this machine's, its process gone", {ThisHost(), gone, now, "t"}, true},
        {"another machine's, long ago", {"elsewhere", 42, now - LockStandsSeconds - 60, "t"}, true},
        {"another machine's, fresh", {"elsewhere", 42, now, "t"}, false},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("start/RIVO.DAT", "old");
        dir.write(std::string("start/") + SaveLock::FileName, FormatLockHolder(c.holder));
        LinuxDataFiles files((dir.path() / "start").string());
        const Result saved = files.replace("RIVO.DAT", "new");
        if (c.taken) {
            EXPECT_TRUE(saved.ok()) << c.what << ": " << saved.error;
            EXPECT_EQ(dir.read("start/RIVO.DAT"), "new") << c.what;
            // A lock that was taken over must also be cleared away after the save, or the next one
            // would meet it again.
            EXPECT_EQ(EntriesOf(dir.path() / "start"), (std::vector<std::string> {"RIVO.DAT"})) << c.what;
        } else {
            EXPECT_EQ(saved.error, "RIVO.DAT is being saved by elsewhere (process 42): try again. Nothing was written.") << c.what;
            EXPECT_EQ(dir.read("start/RIVO.DAT"), "old") << c.what;
            // The other copy's lock file must stay exactly as it was. Removing or rewriting it
            // would let a third copy save while the holder is still at work.
            EXPECT_EQ(dir.read(std::string("start/") + SaveLock::FileName), FormatLockHolder(c.holder)) << c.what;
        }
    }
}

namespace {

// Copies of Rivo saving at once, `PerMount` of them on each of two mounts of
// one folder, each adding one line a save: every save reported done must
// have its line in the file.
void ExpectNoSaveLostOverTwoMounts(const TempDir& dir, const fs::path& served, const fs::path& first, const fs::path& second)
{
    constexpr int PerMount = 2;
    constexpr int Rounds = 20;
    std::vector<pid_t> children;
    for (int p = 0; p < 2 * PerMount; ++p) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Even numbers use the first mount and odd ones the second, so writers compete both on
            // the same mount and across the two.
            LinuxDataFiles files((p % 2 == 0 ? first : second).string());
            int done = 0;
            for (int round = 0; round < Rounds; ++round) {
                const std::string line = std::to_string(p) + "," + std::to_string(round) + "\r\n";
                const Result result = files.update("RIVO.DAT", [&](DataFiles::ReadResult& now, FileBytes& bytes) {
                    bytes = now.bytes.str() + line;
                    return Result::success();
                });
                // A save may fail here, for instance when it waited too long for a lock. It is
                // simply not counted; what may not happen is a save reported done without its
                // line.
                done += result.ok() ? 1 : 0;
            }
            // The count goes back as the exit status, which holds values up to 255; 20 rounds fit
            // easily.
            _exit(done);
        }
        children.push_back(child);
    }
    int done = 0;
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        done += WEXITSTATUS(status);
    }
    // The file is read in the served folder itself and not through a mount, so an outdated view in
    // one of the mounts cannot affect the count.
    const std::string bytes = dir.read((served.lexically_relative(dir.path()) / "RIVO.DAT").string());
    // Fewer lines than saves would mean one was lost; more would mean that a save reported as
    // failed was written after all.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), done) << "lines found against saves reported done";
    EXPECT_GT(done, 0);
    // With all writers done, neither a lock file nor a temporary file may be left in the folder.
    EXPECT_EQ(EntriesOf(served), (std::vector<std::string> {"RIVO.DAT"}));
}

} // namespace

// Both mounts lead to the same directory inside one kernel, so a flock taken through one is seen
// through the other, although the paths differ.
TEST(LinuxDataFiles, SavesOverTwoBindMountsOfOneFolderAreNeverLost)
{
    TempDir dir;
    dir.write("served/RIVO.DAT", "");
    const fs::path first = dir.path() / "first";
    const fs::path second = dir.path() / "second";
    fs::create_directories(first);
    fs::create_directories(second);
    // If the first mount fails, the right to mount is taken to be missing and the test is skipped.
    // Once it has worked, a failure of the second is a real one, and the first is undone before
    // the test ends.
    if (RunCommand("mount --bind '" + (dir.path() / "served").string() + "' '" + first.string() + "' 2>/dev/null") != 0)
        GTEST_SKIP() << "bind mounts need the right to mount";
    if (RunCommand("mount --bind '" + (dir.path() / "served").string() + "' '" + second.string() + "'") != 0) {
        (void)RunCommand("umount '" + first.string() + "'");
        FAIL() << "the second bind mount";
    }
    ExpectNoSaveLostOverTwoMounts(dir, dir.path() / "served", first, second);
    // The mounts are taken off here, before dir goes out of scope, so that its folders are no
    // longer mount points when it cleans up.
    EXPECT_EQ(RunCommand("umount '" + first.string() + "' && umount '" + second.string() + "'"), 0);
}

// Two sshfs mounts never see each other's flock: the lock file is all that
// keeps their saves apart.
TEST(LinuxDataFiles, SavesOverTwoSshfsMountsOfOneFolderAreNeverLost)
{
    TempDir dir;
    dir.write("served/RIVO.DAT", "");
    // The mounts are declared after dir and are therefore destroyed before it.
    const SshfsMount first(dir.path() / "served", dir.path() / "first");
    const SshfsMount second(dir.path() / "served", dir.path() / "second");
    if (!first.mounted() || !second.mounted())
        GTEST_SKIP() << first.problem() << second.problem();
    ExpectNoSaveLostOverTwoMounts(dir, dir.path() / "served", dir.path() / "first", dir.path() / "second");
}

// The conflict copies beside RIVO.DAT, each told once in a session (noted in
// the runtime folder), and no longer one once set aside as merged.
TEST(LinuxDataFiles, ConflictCopiesAreFoundAndToldOnce)
{
    TempDir dir;
    dir.write("start/RIVO.DAT", "");
    dir.write("start/RIVO (conflicted copy 2027-01-04 101500).DAT", "");
    dir.write("start/RIVO.sync-conflict-20270104-101500-ABCDEF7.DAT", "");
    dir.write("start/RIVO (conflicted copy 2027-01-03 090000).DAT.merged", "");
    // The name fits a conflict copy, but it belongs to a folder and must not be listed.
    fs::create_directories(dir.path() / "start" / "RIVO (Anna's conflicted copy 2027-01-04).DAT");
    fs::create_directories(dir.path() / "runtime");
    // The runtime folder is made private to its user, as XDG_RUNTIME_DIR is required to be.
    fs::permissions(dir.path() / "runtime", fs::perms::owner_all);
    const char* before = std::getenv("XDG_RUNTIME_DIR");
    // The value is copied because setenv may make the pointer from getenv invalid. Afterwards
    // before is only asked whether the variable was set at all.
    const std::string kept = before ? before : "";
    setenv("XDG_RUNTIME_DIR", (dir.path() / "runtime").c_str(), 1);

    LinuxDataFiles files((dir.path() / "start").string());
    const std::vector<std::string> copies {"RIVO (conflicted copy 2027-01-04 101500).DAT", "RIVO.sync-conflict-20270104-101500-ABCDEF7.DAT"};
    EXPECT_EQ(files.conflictCopies(), copies) << "a folder of that name is no copy";
    // The first call tells both copies and notes them, so the second has nothing left to tell. The
    // plain list does not depend on that note and still gives both.
    EXPECT_EQ(files.conflictCopiesToTell(), copies);
    EXPECT_EQ(files.conflictCopiesToTell(), std::vector<std::string> {});
    EXPECT_EQ(files.conflictCopies(), copies);

    // The added ".merged" means the name no longer ends in .DAT, which takes the copy off the list
    // while its contents are kept.
    EXPECT_TRUE(files.setAside(copies[1], copies[1] + ".merged").ok());
    EXPECT_EQ(files.conflictCopies(), std::vector<std::string> {copies[0]}) << "a merged copy is no longer one";

    // The environment is shared by all tests in the process. A variable that was unset before is
    // removed again, since an empty value would not be the same as none.
    if (before)
        setenv("XDG_RUNTIME_DIR", kept.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
}
