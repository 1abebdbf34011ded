// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "LimitedChild.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

namespace rivo {

namespace {

// A pipe may take only part of the bytes in one write, so the rest is offered again until none are
// left; an interrupted write is simply retried.
bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t wrote = ::write(fd, bytes.data(), bytes.size());
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        bytes.remove_prefix(std::size_t(wrote));
    }
    return true;
}

// Bytes of address space this process has mapped (VmSize).
std::uint64_t MappedBytes()
{
    std::ifstream in("/proc/self/statm");
    std::uint64_t pages = 0;
    in >> pages;
    return pages * std::uint64_t(sysconf(_SC_PAGESIZE));
}

// Never returns to the caller's code: it ends by _exit, which skips the exit handlers and stdio
// buffers inherited from the parent. Status 0 means a whole answer was written, 1 no answer, 2 a
// failed write, 3 a failed setup.
[[noreturn]] void RunChild(const ChildWork& work, const ChildLimits& limits, int answer, std::uint64_t inherited)
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    signal(SIGPIPE, SIG_DFL);
    // The answer's pipe above the standard three, which read /dev/null and
    // write nowhere; every other descriptor closed.
    const int pipe = fcntl(answer, F_DUPFD, 10);
    const int null = ::open("/dev/null", O_RDWR);
    if (pipe < 0 || null < 0)
        _exit(3);
    // The pipe's copy is at 10 or above, so filling 0 to 2 and then 3 cannot overwrite it.
    for (int fd = 0; fd < 3; ++fd)
        dup2(null, fd);
    dup2(pipe, 3);
    close_range(4, ~0U, 0);

    // The forked child starts with the parent's mappings, which count towards RLIMIT_AS, so the
    // allowance is added on top of them.
    const rlimit space {inherited + limits.addressSpace, inherited + limits.addressSpace};
    // With the default of 2 seconds, SIGXCPU comes at 2 and SIGKILL at 3.
    const rlimit processor {limits.processorSeconds, limits.processorSeconds + 1};
    const rlimit nothing {0, 0};
    const rlimit descriptors {limits.descriptors, limits.descriptors};
    setrlimit(RLIMIT_AS, &space);
    setrlimit(RLIMIT_CPU, &processor);
    setrlimit(RLIMIT_CORE, &nothing);
    // This limit applies to regular files, not to pipes, so the answer can still be written.
    setrlimit(RLIMIT_FSIZE, &nothing);
    setrlimit(RLIMIT_NOFILE, &descriptors);

    const std::optional<std::string> bytes = work();
    if (!bytes)
        _exit(1);
    _exit(WriteAll(3, *bytes) ? 0 : 2);
}

} // namespace

std::optional<std::string> RunInLimitedChild(const ChildWork& work, const ChildLimits& limits)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return std::nullopt;
    const std::uint64_t mapped = MappedBytes();
    const pid_t child = fork();
    if (child == 0)
        RunChild(work, limits, ends[1], mapped);
    ::close(ends[1]);
    if (child < 0) {
        ::close(ends[0]);
        return std::nullopt;
    }

    std::string answer;
    bool complete = false;
    const auto deadline = std::chrono::steady_clock::now() + limits.wallTime;
    char buffer[1 << 16];
    while (true) {
        // Recomputed each round, so a child that trickles out bytes cannot extend the deadline.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd wait {ends[0], POLLIN, 0};
        const int ready = poll(&wait, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        const ssize_t got = ::read(ends[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            break;
        // End of file also follows a crash, so the exit status below still decides whether the
        // answer counts.
        if (got == 0) {
            complete = true;
            break;
        }
        if (answer.size() + std::size_t(got) > limits.maxAnswerBytes)
            break;
        answer.append(buffer, std::size_t(got));
    }
    ::close(ends[0]);
    // Killed before the wait, which could otherwise block on a child still working or stuck on a
    // full pipe.
    if (!complete)
        kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!complete || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return answer;
}

} // namespace rivo
