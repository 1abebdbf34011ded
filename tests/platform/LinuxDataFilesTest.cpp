// Checks that data files are found without regard to case in the start
// directory and replaced whole or not at all.
#include "platform/linux/LinuxDataFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> EntriesOf(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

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

    const std::string bytes("new\r\n\0\xff end", 12);
    ASSERT_TRUE(files.replace("RIVO.DAT", bytes).ok());
    ASSERT_TRUE(files.replace("RIVO.TIP", "tips").ok());
    EXPECT_EQ(EntriesOf(startDir), (std::vector<std::string> {"RIVO.TIP", "rivo.dat"}));
    EXPECT_EQ(dir.read("start/rivo.dat"), bytes);
    EXPECT_EQ(files.read("rivo.tip").bytes, "tips");
    const DataFiles::ReadResult missing = files.read("RIVO.SAV");
    EXPECT_TRUE(missing.ok()) << missing.error;
    EXPECT_FALSE(missing.found);
}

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
        const std::string before = files.read("rivo.dat").bytes;
        EXPECT_EQ(files.read("RIVO.DAT").bytes, before) << folder;
        ASSERT_TRUE(files.replace("RIVO.DAT", "written").ok());
        EXPECT_EQ(files.read("rivo.dat").bytes, "written") << folder;
    }
    EXPECT_EQ(dir.read("both/RIVO.DAT"), "written");
    EXPECT_EQ(dir.read("both/rivo.dat"), "lower");

    const std::string startDir = (dir.path() / "both").string();
    LinuxDataFiles files(startDir);
    ASSERT_TRUE(files.replace("rivo.sav", "backup").ok());
    EXPECT_EQ(dir.read("both/RIVO.SAV"), "backup");
}

TEST(LinuxDataFiles, FilesLiveInTheStartDirectoryWhateverIsCurrent)
{
    TempDir dir;
    dir.write("first/RIVO.DAT", "first");
    dir.write("second/RIVO.DAT", "second");
    dir.write("elsewhere/RIVO.DAT", "elsewhere");
    std::string startDir = (dir.path() / "first").string();
    LinuxDataFiles files(startDir);
    const fs::path before = fs::current_path();
    fs::current_path(dir.path() / "elsewhere");

    EXPECT_EQ(files.read("rivo.dat").bytes, "first");
    startDir = (dir.path() / "second").string();
    EXPECT_EQ(files.read("rivo.dat").bytes, "second");
    EXPECT_TRUE(files.replace("RIVO.DAT", "written").ok());
    fs::current_path(before);

    EXPECT_EQ(dir.read("second/RIVO.DAT"), "written");
    EXPECT_EQ(dir.read("elsewhere/RIVO.DAT"), "elsewhere");
}

TEST(LinuxDataFiles, ReplaceKeepsPermissionsAndWritesThroughLinks)
{
    TempDir dir;
    const fs::path dat = dir.write("start/RIVO.DAT", "old");
    fs::permissions(dat, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    dir.write("elsewhere/real.tip", "old tips");
    fs::create_symlink("../elsewhere/real.tip", dir.path() / "start" / "RIVO.TIP");
    const std::string startDir = (dir.path() / "start").string();
    LinuxDataFiles files(startDir);

    ASSERT_TRUE(files.replace("rivo.dat", "new").ok());
    ASSERT_TRUE(files.replace("RIVO.TIP", "new tips").ok());

    EXPECT_EQ(dir.read("start/RIVO.DAT"), "new");
    EXPECT_EQ(fs::status(dat).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_TRUE(fs::is_symlink(dir.path() / "start" / "RIVO.TIP"));
    EXPECT_EQ(dir.read("elsewhere/real.tip"), "new tips");
    EXPECT_EQ(EntriesOf(dir.path() / "start"), (std::vector<std::string> {"RIVO.DAT", "RIVO.TIP"}));
    EXPECT_EQ(EntriesOf(dir.path() / "elsewhere"), (std::vector<std::string> {"real.tip"}));
}

// Tests run as root, where a read-only folder stops nothing; these are
// failures root meets too.
TEST(LinuxDataFiles, FirstWriteMakesTheMissingFolderPrivateToTheUser)
{
    TempDir dir;
    const std::string startDir = (dir.path() / "home" / ".local" / "share" / "rivo").string();
    LinuxDataFiles files(startDir);
    const DataFiles::ReadResult read = files.read("rivo.dat");
    EXPECT_TRUE(read.ok() && !read.found) << read.error;
    EXPECT_FALSE(fs::exists(dir.path() / "home")) << "reading makes nothing";

    ASSERT_TRUE(files.replace("RIVO.DAT", "written").ok());
    EXPECT_EQ(dir.read("home/.local/share/rivo/RIVO.DAT"), "written");
    for (const char* folder : {"home", "home/.local/share", "home/.local/share/rivo"})
        EXPECT_EQ(fs::status(dir.path() / folder).permissions() & fs::perms::all, fs::perms::owner_all) << folder;
}

TEST(LinuxDataFiles, FailedReplaceNamesTheReasonAndKeepsTheOldFile)
{
    TempDir dir;
    dir.write("not-a-folder", "plain file");
    fs::create_directories(dir.path() / "start" / "RIVO.DAT");
    struct Case {
        std::string startDir;
        std::string message;
    };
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

    const std::string startDir = (dir.path() / "start").string();
    LinuxDataFiles files(startDir);
    const DataFiles::ReadResult read = files.read("RIVO.DAT");
    EXPECT_FALSE(read.ok());
    EXPECT_FALSE(read.found);
    EXPECT_NE(read.error.find((dir.path() / "start" / "RIVO.DAT").string()), std::string::npos) << read.error;
}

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
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 4096;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const Result result = files.replace("RIVO.DAT", std::string(100000, 'n'));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(result.error,
              "Could not write RIVO.DAT in " + startDir + ": the file would be too large. The previous file was kept.");
    EXPECT_EQ(dir.read("start/RIVO.DAT"), old);
    EXPECT_EQ(EntriesOf(startDir), (std::vector<std::string> {"RIVO.DAT"}));
}
