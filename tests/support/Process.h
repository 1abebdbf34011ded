// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Whether condition() holds within `limit`, looked at every 25 ms: for what
// another process does in its own time. The bound is generous, for a
// machine busy with other work (a whole suite at many jobs): it only costs
// time when the test fails anyway.
template <typename Condition>
bool WaitFor(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(30))
{
    using namespace std::chrono_literals;
    for (auto waited = 0ms; waited < limit; waited += 25ms) {
        if (condition())
            return true;
        std::this_thread::sleep_for(25ms);
    }
    return condition();
}

// A child process started without a shell, with extra environment variables
// and its own working directory; its output goes to a file.
class Process {
public:
    Process(std::vector<std::string> argv, const std::string& workingDirectory,
            const std::map<std::string, std::string>& environment = {}, const std::string& outputFile = "/dev/null");
    ~Process();   // kills the process if it still runs
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    [[nodiscard]] bool started() const { return pid_ > 0; }
    [[nodiscard]] int pid() const { return pid_; }
    // The exit code, or nullopt when it did not end in time (or was killed).
    std::optional<int> wait(std::chrono::milliseconds timeout);
    void kill();
    // The largest resident set of the process (not its children), once it has ended.
    [[nodiscard]] long peakMemoryKiB() const { return peakMemoryKiB_; }

private:
    int pid_ = -1;
    long peakMemoryKiB_ = 0;
    std::optional<int> exitCode_;
};

// Runs a program to its end and returns its exit code and what it printed
// (standard output and error together).
struct RunResult {
    int exitCode = -1;
    std::string output;
    long peakMemoryKiB = 0; // the program's largest resident set
};
RunResult RunProgram(const std::vector<std::string>& argv, const std::string& workingDirectory,
                     const std::map<std::string, std::string>& environment = {},
                     std::chrono::milliseconds timeout = std::chrono::seconds(30));

// How many processes of `program` (their first argument) run with
// `variable`=`value` in their environment: one test's, told apart from
// those of the tests beside it.
int RunningWithEnvironment(const std::string& program, const std::string& variable, const std::string& value);
