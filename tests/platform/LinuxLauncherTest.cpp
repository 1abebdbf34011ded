// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks how command lines are split into words and that programs start
// detached with their arguments and directory, or fail with a reason.
#include "platform/linux/LinuxLauncher.h"
#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <poll.h>
#include <unistd.h>

using namespace rivo;

namespace fs = std::filesystem;

namespace {

// A helper program that writes recorded.txt into its current directory: that directory, then its
// arguments, separated by "|" and ended by a newline.
const fs::path Recorder = fs::path(RIVO_TEST_TOOLS_DIR) / "recorder";

// The launched program runs on its own; wait for what it leaves behind.
std::string WaitForFile(const fs::path& file)
{
    std::string text;
    // The file may be missing or half written when it is first read. The newline at its end marks
    // it as complete, and the text is replaced on each try, not added to.
    WaitFor([&] {
        std::ifstream in(file);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return !text.empty() && text.back() == '\n';
    });
    // The wait can also end without a complete file. An empty result then makes the caller's
    // comparison fail instead of showing a partial text.
    return !text.empty() && text.back() == '\n' ? text : std::string();
}

// Runs the test body in a directory of its own and goes back afterwards.
class InDirectory {
public:
    // The old directory is stored before the change, in the initializer. Declare this object after
    // the TempDir it enters: it is then destroyed first, and the folder is no longer current when
    // it is removed.
    explicit InDirectory(const fs::path& folder) : before_(fs::current_path()) { fs::current_path(folder); }
    ~InDirectory() { fs::current_path(before_); }
    // A copy would go back to the old directory a second time, at a moment nobody expects.
    InDirectory(const InDirectory&) = delete;
    InDirectory& operator=(const InDirectory&) = delete;

private:
    fs::path before_;
};

} // namespace

TEST(SplitCommandLine, BlanksSeparateAndQuotesGroup)
{
    struct Case {
        std::string line;
        std::vector<std::string> words;
    };
    // Quotes may open and close inside a word and are dropped, so say" two words"here is one word.
    // A quoted nothing is still a word, and an unclosed quote runs to the end. Shell signs and
    // single quotes have no meaning and stay as they are.
    const Case cases[] = {
        {"", {}},
        {"   ", {}},
        {"wine E:\\SETUP.EXE", {"wine", "E:\\SETUP.EXE"}},
        {"  a   b\tc  ", {"a", "b", "c"}},
        {"\"C:\\Program Files\\x.exe\" /s", {"C:\\Program Files\\x.exe", "/s"}},
        {"say\" two words\"here", {"say two wordshere"}},
        {"a \"\" b", {"a", "", "b"}},
        {"\"unclosed quote runs on", {"unclosed quote runs on"}},
        {"$(rm -rf ~) ; `id` | >x", {"$(rm", "-rf", "~)", ";", "`id`", "|", ">x"}},
        {"it's 'single' quotes", {"it's", "'single'", "quotes"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitCommandLine(c.line), c.words) << c.line;
}

TEST(LinuxLauncher, StartsTheProgramWithItsWordsInTheCurrentDirectory)
{
    TempDir dir;
    fs::create_directories(dir.path() / "work");
    fs::create_directories(dir.path() / "e" / "Tools");
    // The copy's name and folder have mixed case, so the spellings used below match neither
    // exactly.
    fs::copy_file(Recorder, dir.path() / "e" / "Tools" / "Recorder");
    DriveTable drives;
    drives.add({'E', (dir.path() / "e").string(), ""});
    LinuxLauncher launcher(drives);
    InDirectory here(dir.path() / "work");
    // Read after the change of directory, so that it has the form in which the launched program
    // will see it.
    const std::string cwd = fs::current_path().string();

    // The drive path here is an argument and is handed over untouched. Since no shell is involved,
    // $HOME and the semicolon arrive as written.
    EXPECT_EQ(launcher.launch(Recorder.string() + " \"two words\" E:\\SETUP.EXE $HOME;x", WindowStyle::Normal).error, "");
    EXPECT_EQ(WaitForFile("recorded.txt"), cwd + "|two words|E:\\SETUP.EXE|$HOME;x\n");
    // Without this the next wait could be satisfied by the record of the previous launch.
    fs::remove("recorded.txt");

    EXPECT_EQ(launcher.launch("e:\\TOOLS\\RECORDER minimised", WindowStyle::Minimized).error, "");
    EXPECT_EQ(WaitForFile("recorded.txt"), cwd + "|minimised\n");
    fs::remove("recorded.txt");

    // From the current folder, "\" separating and case not counting.
    EXPECT_EQ(launcher.launch("..\\E\\tools\\recorder relative", WindowStyle::Normal).error, "");
    // The ".." starts from work, so the program found is e/Tools/Recorder, while the program still
    // runs in work.
    EXPECT_EQ(WaitForFile("recorded.txt"), cwd + "|relative\n");
}

TEST(LinuxLauncher, AnUnquotedPathWithBlanksIsTheLongestRunThatNamesAFile)
{
    TempDir dir;
    fs::create_directories(dir.path() / "My Apps" / "Game  Two");
    fs::copy_file(Recorder, dir.path() / "My Apps" / "run.sh");
    // With this file beside run.sh, the words "run.sh more" name a program of their own, and the
    // choice between the two can be seen in the arguments.
    fs::copy_file(Recorder, dir.path() / "My Apps" / "run.sh more");
    fs::copy_file(Recorder, dir.path() / "My Apps" / "Game  Two" / "GO.EXE");
    DriveTable drives;
    drives.add({'E', dir.str(), ""});
    LinuxLauncher launcher(drives);
    InDirectory here(dir.path());
    const std::string cwd = fs::current_path().string();

    struct Case {
        std::string line;
        std::string recorded;
    };
    // In the first line the words up to run.sh name a file, and adding -x names none, so -x and y
    // become arguments. In the second, "run.sh more" is a file too, which leaves args as the one
    // argument.
    const Case cases[] = {
        {dir.str() + "/My Apps/run.sh -x  y", cwd + "|-x|y\n"},
        // The longest run wins, even over a shorter one that would start.
        {dir.str() + "/My Apps/run.sh more  args", cwd + "|args\n"},
        {"e:\\my apps\\run.sh E:\\DATA", cwd + "|E:\\DATA\n"},
        {"My Apps\\run.sh relative", cwd + "|relative\n"},
        // Words are joined by single blanks, so a double blank in a name needs quotes.
        {"\"My Apps/Game  Two/GO.EXE\" quoted", cwd + "|quoted\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(launcher.launch(c.line, WindowStyle::Normal).error, "") << c.line;
        EXPECT_EQ(WaitForFile("recorded.txt"), c.recorded) << c.line;
        fs::remove("recorded.txt");
    }

    // The folder's name has two blanks, so no run of words names a file. The message then falls
    // back to the first word, My.
    EXPECT_EQ(launcher.launch("My Apps/Game Two/GO.EXE", WindowStyle::Normal).error,
              "Could not start My: there is no such program.");
    // The file is still there, so the search settles on it and the reason given is the missing
    // permission, not a missing program.
    fs::permissions(dir.path() / "My Apps" / "run.sh", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(launcher.launch("My Apps/run.sh x", WindowStyle::Normal).error,
              "Could not start My Apps/run.sh: it is not executable.");
}

TEST(LinuxLauncher, FindsBareNamesOnThePath)
{
    TempDir dir;
    DriveTable drives;
    LinuxLauncher launcher(drives);
    InDirectory here(dir.path());
    const char* oldPath = std::getenv("PATH");
    // Copied before PATH is set, because the pointer from getenv need not stay valid after that.
    const std::string saved = oldPath ? oldPath : "";
    // The folder that does not exist comes first, so the search has to go on past it to the one
    // with the recorder.
    setenv("PATH", (dir.path().string() + "/nothing-here:" + RIVO_TEST_TOOLS_DIR + ":" + saved).c_str(), 1);
    // The result is kept and checked once PATH is restored, so the changed value lasts no longer
    // than the launch.
    const std::string result = launcher.launch("recorder from-path", WindowStyle::Normal).error;
    setenv("PATH", saved.c_str(), 1);

    EXPECT_EQ(result, "");
    EXPECT_EQ(WaitForFile("recorded.txt"), fs::current_path().string() + "|from-path\n");
}

TEST(LinuxLauncher, ProgramRunsInItsOwnSessionWithNothingOnStandardInput)
{
    TempDir dir;
    DriveTable drives;
    LinuxLauncher launcher(drives);
    InDirectory here(dir.path());

    // Each result is written to a temporary name and then moved, so the file waited for appears
    // complete. Field 6 of /proc/PID/stat is the session, and $$ is the shell's own process.
    ASSERT_EQ(launcher.launch("/bin/sh -c \"readlink /proc/self/fd/0 > stdin.tmp; mv stdin.tmp stdin.txt; "
                              "cut -d' ' -f6 /proc/$$/stat > sid.tmp; mv sid.tmp sid.txt\"",
                              WindowStyle::Normal)
                  .error,
              "");
    EXPECT_EQ(WaitForFile("stdin.txt"), "/dev/null\n");
    const std::string sid = WaitForFile("sid.txt");
    // An empty text would make the conversion below throw.
    ASSERT_FALSE(sid.empty());
    // A program in the test's session would report the same number as getsid gives for the test
    // itself.
    EXPECT_NE(std::stol(sid), static_cast<long>(getsid(0)));
}

// A descriptor Rivo holds open (a data file, a pipe) must not stay open for
// as long as the launched program runs.
TEST(LinuxLauncher, ProgramInheritsNoDescriptorBeyondTheStandardThree)
{
    DriveTable drives;
    LinuxLauncher launcher(drives);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0); // inheritable, as a careless open would leave it
    // The program lets go of standard output, so that only the pipe could keep it.
    ASSERT_EQ(launcher.launch("/bin/sh -c \"exec sleep 2 >/dev/null 2>&1\"", WindowStyle::Normal).error, "");
    ::close(ends[1]);
    // The program sleeps for 2 seconds and the poll waits for 1. If the program held the write
    // end, the poll would time out and return 0. With no writer left, it returns at once with the
    // hang-up.
    pollfd reader {ends[0], POLLIN, 0};
    ASSERT_EQ(poll(&reader, 1, 1000), 1) << "the program holds the pipe's write end";
    char byte = 0;
    // Zero bytes read means end of file: nobody has the write end open any more.
    EXPECT_EQ(read(ends[0], &byte, 1), 0);
    ::close(ends[0]);
}

TEST(LinuxLauncher, ReportsWhyAProgramCannotStart)
{
    TempDir dir;
    const fs::path plain = dir.write("plain.txt", "just text");
    // The literal is split because the E of ELF would otherwise be read as part of the hexadecimal
    // escape. The length is 1 + 11 = 12 bytes.
    const fs::path broken = dir.write("broken.exe", std::string("\x7f" "ELF garbage", 12));
    // The permission lets this file pass the check that plain.txt fails, so it gets as far as
    // exec.
    fs::permissions(broken, fs::perms::owner_all);
    DriveTable drives;
    drives.add({'E', dir.str(), ""});
    LinuxLauncher launcher(drives);

    struct Case {
        std::string line;
        std::string message;
    };
    // An empty first word counts as an empty command line even when arguments follow. A path on a
    // known drive is reported as a missing program, one on an unknown letter as a missing drive,
    // and the messages keep the spelling of the command line.
    const Case cases[] = {
        {"", "There is no program to start: the command line is empty."},
        {"   ", "There is no program to start: the command line is empty."},
        {"\"\" arg", "There is no program to start: the command line is empty."},
        {"/nonexistent/prog -x", "Could not start /nonexistent/prog: there is no such program."},
        {"no-such-program-anywhere", "Could not start no-such-program-anywhere: there is no such program."},
        {"E:\\NOSUCH.EXE", "Could not start E:\\NOSUCH.EXE: there is no such program."},
        {"Q:\\SETUP.EXE", "Could not start Q:\\SETUP.EXE: drive Q: does not exist."},
        {plain.string(), "Could not start " + plain.string() + ": it is not executable."},
        {dir.str(), "Could not start " + dir.str() + ": it is a folder."},
        // Only exec itself can tell: the reason comes back from the child.
        {"E:\\BROKEN.EXE", "Could not start E:\\BROKEN.EXE: Exec format error."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(launcher.launch(c.line, WindowStyle::Normal).error, c.message) << c.line;
}
