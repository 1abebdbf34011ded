// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "StartupChildren.h"

#include "WatchLog.h"

#include "platform/linux/ShownPipe.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/epoll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <vector>

extern char** environ;

namespace rivo {

namespace {

// The watcher's environment, with the shown pipe's descriptor and the mark
// of a start-up no one asked for (a drive gone by the time it looks is then
// only logged).
std::vector<std::string> ChildEnvironment(int shownFd)
{
    std::vector<std::string> environment;
    for (char** entry = environ; entry && *entry; ++entry) {
        if (!IsShownPipeEntry(*entry) && std::strncmp(*entry, "RIVO_WATCHER_STARTUP=", 21) != 0)
            environment.emplace_back(*entry);
    }
    if (shownFd >= 0)
        environment.push_back(ShownPipeEntry());
    environment.push_back("RIVO_WATCHER_STARTUP=1");
    return environment;
}

// rivo ARGUMENT with standard input on /dev/null, standard output and error
// the watcher's, and of the watcher's descriptors only the pipe's writing
// end (all others are close-on-exec); its pid, or the errno of its failure.
int Spawn(const std::string& program, const std::string& argument, int shownFd, pid_t& pid)
{
    std::vector<std::string> environment = ChildEnvironment(shownFd);
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string path = program;
    std::string word = argument;
    char* argv[] = {path.data(), word.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    // Always descriptor 3 in the child, whatever it is here; dup2 leaves the
    // copy open across the exec.
    if (shownFd == ShownFdInChild)
        ::fcntl(shownFd, F_SETFD, 0);
    else if (shownFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, shownFd, ShownFdInChild);
    const int error = posix_spawn(&pid, path.c_str(), &actions, &attributes, argv, envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error;
}

} // namespace

StartupChildren::StartupChildren(sd_event* events, std::string rivo, int shownWithinMs)
    : events_(events), rivo_(std::move(rivo)), shownWithinMs_(shownWithinMs)
{
    sigset_t child;
    sigemptyset(&child);
    sigaddset(&child, SIGCHLD);
    pthread_sigmask(SIG_BLOCK, &child, nullptr);
}

void StartupChildren::start(const std::string& drive, const std::string& argument, const std::string& why)
{
    if (running(drive)) {
        WatchLog(why + ", but the start-up for " + drive + " still runs: nothing more is started");
        return;
    }
    auto child = std::make_unique<Child>();
    child->children = this;
    child->drive = drive;
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC) == 0) {
        sd_event_source* shown = nullptr;
        if (sd_event_add_io(events_, &shown, ends[0], EPOLLIN, &StartupChildren::shown, child.get()) >= 0) {
            sd_event_source_set_io_fd_own(shown, 1);
            child->shown.reset(shown);
        } else {
            ::close(ends[0]);
        }
    }
    WatchLog(why + ", starting rivo " + argument);
    const int error = Spawn(rivo_, argument, ends[1], child->pid);
    if (ends[1] >= 0)
        ::close(ends[1]);
    if (error != 0) {
        WatchLog("the start-up for " + drive + " could not be started: " + std::strerror(error));
        return;
    }
    sd_event_source* exited = nullptr;
    if (sd_event_add_child(events_, &exited, child->pid, WEXITED, &StartupChildren::exited, child.get()) < 0) {
        // Not followed: it runs on its own, and the drive stays free.
        WatchLog("the start-up for " + drive + " runs, but cannot be followed");
        return;
    }
    child->exited.reset(exited);
    const pid_t pid = child->pid;
    child->deadline = std::make_unique<EventTimer>(events_, [this, drive, pid] {
        WatchLog("the start-up for " + drive + " has shown no window after " + std::to_string(shownWithinMs_) +
                 " ms: it is ended");
        // Not waited for yet, so the pid is still the child's.
        ::kill(pid, SIGKILL);
    });
    child->deadline->start(std::chrono::milliseconds(shownWithinMs_));
    children_[drive] = std::move(child);
}

int StartupChildren::shown(sd_event_source*, int, std::uint32_t, void* self)
{
    auto* child = static_cast<Child*>(self);
    if (child->deadline)
        child->deadline->stop();
    sd_event_source_set_enabled(child->shown.get(), SD_EVENT_OFF);
    return 0;
}

int StartupChildren::exited(sd_event_source*, const siginfo_t* how, void* self)
{
    auto* child = static_cast<Child*>(self);
    const std::string what = how->si_code == CLD_EXITED ? "ended with exit status " + std::to_string(how->si_status)
                                                        : std::string("crashed");
    const std::string drive = child->drive;   // the child goes with ended()
    child->children->ended(drive, what);
    return 0;
}

void StartupChildren::ended(const std::string& drive, const std::string& what)
{
    const auto found = children_.find(drive);
    if (found == children_.end())
        return;
    WatchLog("the start-up for " + drive + " " + what);
    children_.erase(found);   // the pipe's end is closed with its source
}

} // namespace rivo
