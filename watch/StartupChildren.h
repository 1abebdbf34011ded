// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "EventSource.h"
#include "EventTimer.h"

#include <sys/types.h>

#include <map>
#include <memory>
#include <string>

namespace rivo {

// The start-ups the watcher runs, each its own child process of the rivo
// executable ("rivo E", "rivo /dev/sr0"), at most one per drive at a time:
// an insertion while that drive's start-up still runs is not doubled. Each
// child is handed a pipe ($RIVO_SHOWN_FD) on which it says when it has shown
// its first window; one that has shown none after ShownWithinMs is stuck
// (reading a medium that never answers, say): it is ended and logged, and its
// drive is free again. The children are followed on an sd-event loop, which
// has SIGCHLD blocked in this process for it (the children start with no
// signal blocked).
class StartupChildren {
public:
    static constexpr int ShownWithinMs = 20000;

    // rivo: the path of the rivo executable, which each start-up runs.
    StartupChildren(sd_event* events, std::string rivo, int shownWithinMs = ShownWithinMs);
    StartupChildren(const StartupChildren&) = delete;
    StartupChildren& operator=(const StartupChildren&) = delete;
    // drive: what the start-up is for (a letter, a device), the key that
    // keeps start-ups apart; why: the insertion, for the log line.
    void start(const std::string& drive, const std::string& argument, const std::string& why);
    [[nodiscard]] bool running(const std::string& drive) const { return children_.count(drive) != 0; }

private:
    struct Child {
        StartupChildren* children = nullptr;
        std::string drive;
        pid_t pid = -1;
        EventSource exited;
        EventSource shown;   // the pipe's reading end
        std::unique_ptr<EventTimer> deadline;
    };
    static int exited(sd_event_source* source, const siginfo_t* how, void* child);
    static int shown(sd_event_source* source, int fd, std::uint32_t events, void* child);
    void ended(const std::string& drive, const std::string& what);

    sd_event* events_;
    std::string rivo_;
    int shownWithinMs_;
    std::map<std::string, std::unique_ptr<Child>> children_;
};

} // namespace rivo
