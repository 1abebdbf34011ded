// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "EventSource.h"
#include "EventTimer.h"
#include "FolderWatch.h"

#include <map>
#include <memory>
#include <string>

namespace rivo {

// Frees what a run needed once the program launched from a drive has ended:
// the disc images Rivo mounted for it are unmounted and their loop devices
// freed (one still busy stays for the next look). It watches the launch
// records' folder and, for each running program, its process (a pidfd), so
// nothing wakes it while nothing ends; a session that outlives the process
// Rivo launched (a program that handed over to a child) is looked at every
// few seconds until it has ended.
class EndedRuns {
public:
    explicit EndedRuns(sd_event* events);
    EndedRuns(const EndedRuns&) = delete;
    EndedRuns& operator=(const EndedRuns&) = delete;
    // Looks at every record now.
    void look();

private:
    struct Followed {
        EndedRuns* runs = nullptr;
        long session = 0;
        EventSource ended;   // the leader's pidfd; none once the leader has ended
    };
    // False when its leader has gone already.
    bool follow(char letter, long session);
    static int leaderEnded(sd_event_source* source, int fd, std::uint32_t events, void* followed);

    sd_event* events_;
    std::unique_ptr<FolderWatch> records_;
    EventTimer lookAgain_;
    std::map<char, std::unique_ptr<Followed>> followed_;   // drive -> its session
};

} // namespace rivo
