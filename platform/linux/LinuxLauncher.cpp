#include "LinuxLauncher.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#if __has_include(<linux/close_range.h>)
#include <linux/close_range.h>
#endif

extern char** environ;

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

struct FoundProgram {
    std::string path;
    std::string error; // set when nothing can be run
};

bool IsExecutableFile(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// execvp's search, done before the fork so that the reason can be told.
FoundProgram SearchPath(const std::string& name)
{
    const char* variable = std::getenv("PATH");
    const std::string path = variable ? variable : "/usr/local/bin:/usr/bin:/bin";
    bool sawNonExecutable = false;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find(':', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string folder = end == start ? "." : path.substr(start, end - start);
        const std::string candidate = folder + "/" + name;
        if (IsExecutableFile(candidate))
            return {candidate, ""};
        struct stat st {};
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            sawNonExecutable = true;
        start = end + 1;
    }
    return {"", sawNonExecutable ? "it is not executable" : "program not found"};
}

FoundProgram CheckProgram(const std::string& path)
{
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return {"", errno == ENOENT || errno == ENOTDIR ? "program not found" : std::strerror(errno)};
    if (S_ISDIR(st.st_mode))
        return {"", "it is a folder"};
    if (!S_ISREG(st.st_mode) || access(path.c_str(), X_OK) != 0)
        return {"", "it is not executable"};
    return {path, ""};
}

void MarkDescriptorsCloseOnExec()
{
#if defined(CLOSE_RANGE_CLOEXEC)
    if (close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0)
        return;
#endif
    const long most = sysconf(_SC_OPEN_MAX);
    for (int fd = 3; fd < (most > 0 ? most : 1024); ++fd) {
        const int flags = fcntl(fd, F_GETFD);
        if (flags >= 0)
            fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
    }
}

// Runs between fork and exec: only async-signal-safe calls. The child's
// own session and a second fork detach the program from Rivo; the
// close-on-exec pipe carries an exec failure back.
[[noreturn]] void RunDetached(const char* program, char* const* argv, int errorPipe)
{
    if (setsid() < 0) {
        const int error = errno;
        (void)!write(errorPipe, &error, sizeof error);
        _exit(127);
    }
    const pid_t grandchild = fork();
    if (grandchild < 0) {
        const int error = errno;
        (void)!write(errorPipe, &error, sizeof error);
        _exit(127);
    }
    if (grandchild > 0)
        _exit(0);

    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    signal(SIGPIPE, SIG_DFL);
    const int nullInput = ::open("/dev/null", O_RDONLY);
    if (nullInput >= 0) {
        dup2(nullInput, STDIN_FILENO);
        if (nullInput != STDIN_FILENO)
            ::close(nullInput);
    }
    MarkDescriptorsCloseOnExec();
    execve(program, argv, environ);
    const int error = errno;
    (void)!write(errorPipe, &error, sizeof error);
    _exit(127);
}

bool NamesExistingFile(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::string Sentence(const std::string& program, const std::string& reason)
{
    return "Could not start " + program + ": " + reason + ".";
}

// A drive path or a path from the current folder; a bare name is not one.
std::optional<std::string> NativePath(const DriveTable& drives, const std::string& path)
{
    if (SplitDrivePath(path) || path.find_first_of("/\\") != std::string::npos)
        return drives.resolvePath(path).value_or(path);
    return std::nullopt;
}

FoundProgram FindProgram(const DriveTable& drives, const std::string& name)
{
    if (SplitDrivePath(name)) {
        const std::optional<std::string> native = drives.resolvePath(name);
        return native ? CheckProgram(*native)
                      : FoundProgram {"", "drive " + std::string(1, name[0]) + ": does not exist"};
    }
    if (name.find_first_of("/\\") != std::string::npos) {
        // A path from the current folder: "\" separates, as in drive paths.
        return CheckProgram(drives.resolvePath(name).value_or(name));
    }
    return SearchPath(name);
}

} // namespace

std::vector<std::string> SplitCommandLine(const std::string& commandLine)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (char c : commandLine) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true; // "" stands for an empty word
        } else if (IsBlank(c) && !quoted) {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(word);
    return words;
}

LinuxLauncher::LinuxLauncher(const DriveTable& drives) : drives_(drives) {}

Result LinuxLauncher::launch(const std::string& commandLine, WindowStyle)
{
    const std::vector<std::string> words = SplitCommandLine(commandLine);
    if (words.empty() || words.front().empty())
        return Result::failure("There is no program to start: the command line is empty.");
    std::string name = words.front();
    FoundProgram program = FindProgram(drives_, name);
    std::size_t programWords = 1;
    if (program.path.empty()) {
        // An unquoted path with blanks: the longest run of leading words that
        // names an existing file is the program, the rest its arguments.
        for (std::size_t count = words.size(); count > 1; --count) {
            std::string joined = words.front();
            for (std::size_t i = 1; i < count; ++i)
                joined += " " + words[i];
            const std::optional<std::string> native = NativePath(drives_, joined);
            if (native && NamesExistingFile(*native)) {
                program = CheckProgram(*native);
                name = joined;
                programWords = count;
                break;
            }
        }
    }
    if (program.path.empty())
        return Result::failure(Sentence(name, program.error));

    // Everything the child needs is made before the fork.
    std::vector<std::string> arguments {program.path};
    arguments.insert(arguments.end(), words.begin() + static_cast<std::ptrdiff_t>(programWords), words.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    int errorPipe[2];
    if (pipe2(errorPipe, O_CLOEXEC) != 0)
        return Result::failure(Sentence(name, std::strerror(errno)));
    const pid_t child = fork();
    if (child < 0) {
        const int error = errno;
        ::close(errorPipe[0]);
        ::close(errorPipe[1]);
        return Result::failure(Sentence(name, std::strerror(error)));
    }
    if (child == 0) {
        ::close(errorPipe[0]);
        RunDetached(program.path.c_str(), argv.data(), errorPipe[1]);
    }
    ::close(errorPipe[1]);

    int childError = 0;
    ssize_t got = 0;
    do {
        got = read(errorPipe[0], &childError, sizeof childError);
    } while (got < 0 && errno == EINTR);
    ::close(errorPipe[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (got == static_cast<ssize_t>(sizeof childError))
        return Result::failure(Sentence(name, std::strerror(childError)));
    return Result::success();
}
