// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinuxLauncher.h"

#include "LaunchRecord.h"

#include "base/Sentence.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

extern char** environ;

namespace rivo {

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

// execvp's search, done before the spawn so that the reason can be told.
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
    return {"", sawNonExecutable ? "it is not executable" : "there is no such program"};
}

FoundProgram CheckProgram(const std::string& path)
{
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return {"", errno == ENOENT || errno == ENOTDIR ? "there is no such program" : std::strerror(errno)};
    if (S_ISDIR(st.st_mode))
        return {"", "it is a folder"};
    if (!S_ISREG(st.st_mode) || access(path.c_str(), X_OK) != 0)
        return {"", "it is not executable"};
    return {path, ""};
}

// Starts the program in a session of its own with standard input from
// /dev/null, the default signal mask and SIGPIPE's default action, and no
// descriptor but the standard three. posix_spawn shares Rivo's memory until
// the exec instead of copying it, and returns the exec's own failure
// (ENOEXEC for a file that is no program). The program stays Rivo's child
// until Rivo ends, which it does right after a launch.
int Spawn(const char* program, char* const* argv, pid_t& child)
{
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (const int error = posix_spawn_file_actions_init(&actions))
        return error;
    if (const int error = posix_spawnattr_init(&attributes)) {
        posix_spawn_file_actions_destroy(&actions);
        return error;
    }
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    int error = posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (!error)
        error = posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    if (!error)
        error = posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    if (!error)
        error = posix_spawnattr_setsigmask(&attributes, &none);
    if (!error)
        error = posix_spawnattr_setsigdefault(&attributes, &defaults);
    if (!error)
        error = posix_spawn(&child, program, &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error;
}

bool NamesExistingFile(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::string StartFailure(const std::string& program, const std::string& reason)
{
    return rivo::Sentence("Could not start " + program + ": " + reason);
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

void LinuxLauncher::recordLaunchesFrom(char letter, std::string medium)
{
    recordLetter_ = letter;
    recordMedium_ = std::move(medium);
}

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
        return Result::failure(StartFailure(name, program.error));

    std::vector<std::string> arguments {program.path};
    arguments.insert(arguments.end(), words.begin() + static_cast<std::ptrdiff_t>(programWords), words.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    pid_t child = 0;
    const int error = Spawn(program.path.c_str(), argv.data(), child);
    if (error != 0)
        return Result::failure(StartFailure(name, std::strerror(error)));
    if (recordLetter_)
        RecordLaunch(recordLetter_, child, recordMedium_);
    return Result::success();
}

} // namespace rivo
