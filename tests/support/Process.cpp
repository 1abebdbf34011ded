// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Process.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "TempDir.h"

// Starts programs by fork and exec, polls for their end, and kills what is left over. The child
// sets up its folder, environment and output before the exec; the parent keeps just the pid. That
// pid is positive exactly while there is a child to reap: wait() and kill() both reset it to -1,
// so a number the system may have reused is never signalled. RunProgram() wraps one such child for
// a whole run, and RunningWithEnvironment() looks in /proc for processes this code need not have
// started.
Process::Process(std::vector<std::string> argv, const std::string& workingDirectory,
                 const std::map<std::string, std::string>& environment, const std::string& outputFile)
{
    pid_ = fork();
    // Both the parent and a failed fork leave here; after a failure pid_ is -1 and started() is
    // false.
    if (pid_ != 0)
        return;
    if (chdir(workingDirectory.c_str()) != 0)
        _exit(126);
    for (const auto& [name, value] : environment)
        setenv(name.c_str(), value.c_str(), 1);
    const int in = open("/dev/null", O_RDONLY);
    // Appending keeps what an earlier process wrote to the same file, such as the bus daemon's log
    // across a restart.
    const int out = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (in >= 0)
        dup2(in, 0);
    if (out >= 0) {
        // Both streams share one open file, so their output lands in the order it was written.
        dup2(out, 1);
        dup2(out, 2);
    }
    std::vector<char*> args;
    for (std::string& arg : argv)
        args.push_back(arg.data());
    // execvp needs a null pointer after the last argument.
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached only when the exec failed. The parent sees that as exit code 127, not as a failed
    // start.
    _exit(127);
}

Process::~Process()
{
    kill();
}

std::optional<int> Process::wait(std::chrono::milliseconds timeout)
{
    // A finished process gives the same code again; one that never started or was killed through
    // kill() gives nullopt.
    if (exitCode_ || pid_ <= 0)
        return exitCode_;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        int status = 0;
        rusage usage {};
        // WNOHANG returns at once while the child runs. The check comes before the deadline test,
        // so even a zero timeout notices a child that has already ended.
        const pid_t done = wait4(pid_, &status, WNOHANG, &usage);
        if (done == pid_) {
            peakMemoryKiB_ = usage.ru_maxrss;
            // A death by signal is told as a shell does: SIGKILL, 9, becomes 137.
            exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            pid_ = -1;
            return exitCode_;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void Process::kill()
{
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    // SIGKILL cannot be caught, so this wait ends soon; it reaps the child, which would stay a
    // zombie otherwise.
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

RunResult RunProgram(const std::vector<std::string>& argv, const std::string& workingDirectory,
                     const std::map<std::string, std::string>& environment, std::chrono::milliseconds timeout)
{
    TempDir scratch;
    const std::string outputFile = (scratch.path() / "output").string();
    Process process(argv, workingDirectory, environment, outputFile);
    RunResult result;
    const std::optional<int> code = process.wait(timeout);
    // -1 stands for a timeout. The program still runs then, and the output read below is what it
    // wrote so far; it is killed on return, before scratch goes, as locals are destroyed in
    // reverse order.
    result.exitCode = code ? *code : -1;
    result.peakMemoryKiB = process.peakMemoryKiB();
    std::ifstream in(outputFile, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    result.output = text.str();
    return result;
}

int RunningWithEnvironment(const std::string& program, const std::string& variable, const std::string& value)
{
    const std::string wanted = variable + "=" + value;
    int count = 0;
    std::error_code ec;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        // Only the all-digit names in /proc are processes.
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream cmdline(entry.path() / "cmdline", std::ios::binary);
        std::string first;
        // Arguments are separated by NUL bytes, so this reads the first alone, and it must match
        // exactly: "/usr/bin/foo" does not count as "foo". Kernel threads have an empty command
        // line and drop out here.
        if (!std::getline(cmdline, first, '\0') || first != program)
            continue;
        std::ifstream environ(entry.path() / "environ", std::ios::binary);
        for (std::string item; std::getline(environ, item, '\0');)
            if (item == wanted) {
                ++count;
                // Counts a process once, even if the entry occurs twice in its environment.
                break;
            }
    }
    return count;
}
