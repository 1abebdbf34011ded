// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "EndedRuns.h"

#include "ImageRelease.h"
#include "WatchLog.h"

#include "platform/linux/LaunchRecord.h"

#include <sys/epoll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace rivo {

namespace {

// A session that follow() has no live pidfd for is looked at again at this pace, as no event
// announces its end.
constexpr std::chrono::milliseconds LeaderlessSessionEvery {3000};

} // namespace

EndedRuns::EndedRuns(sd_event* events) : events_(events), lookAgain_(events, [this] { look(); })
{
    const std::string folder = LaunchRecordFolder();
    if (!folder.empty())
        records_ = std::make_unique<FolderWatch>(events, folder, [this] { look(); });
    // The folder watch reports only later changes, so records already there are read once here.
    look();
}

void EndedRuns::look()
{
    bool leaderless = false;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        std::optional<LaunchRecord> record = ReadLaunchRecord(letter);
        if (!record || record->session <= 0)
            continue;
        if (StillRuns(*record)) {
            // Polling is asked for only where images wait to be released; a session without any is
            // left to the next event that calls look().
            if (!follow(letter, record->session) && !record->mounted.empty())
                leaderless = true;
            continue;
        }
        record->session = 0;
        record->started = 0;
        // The cleared session is written here because ReleaseMountedImages returns without writing
        // when nothing is mounted.
        if (record->mounted.empty()) {
            WriteLaunchRecord(*record);
            continue;
        }
        WatchLog("the program started from drive " + std::string(1, letter) + ": has ended");
        ReleaseMountedImages(*record, {}, [](const std::string& what) { WatchLog(what); });
    }
    if (leaderless)
        lookAgain_.start(LeaderlessSessionEvery);
}

bool EndedRuns::follow(char letter, long session)
{
    const auto known = followed_.find(letter);
    if (known != followed_.end()) {
        // For the same session the entry answers false once leaderEnded has reset its source,
        // which makes look() poll rather than open a second pidfd.
        if (known->second->session == session)
            return known->second->ended != nullptr;
        followed_.erase(known);
    }
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(session), 0));
    if (fd < 0)
        return false; // the leader has gone, its session has not
    auto followed = std::make_unique<Followed>();
    followed->runs = this;
    followed->session = session;
    sd_event_source* source = nullptr;
    if (sd_event_add_io(events_, &source, fd, EPOLLIN, &EndedRuns::leaderEnded, followed.get()) < 0) {
        ::close(fd);
        return false;
    }
    sd_event_source_set_io_fd_own(source, 1);
    followed->ended.reset(source);
    followed_[letter] = std::move(followed);
    return true;
}

int EndedRuns::leaderEnded(sd_event_source*, int, std::uint32_t, void* followed)
{
    auto* leader = static_cast<Followed*>(followed);
    // Copied first, since look() may erase this Followed when the drive has a new session; the
    // reset comes before look() so that follow() sees the leader as gone.
    EndedRuns* runs = leader->runs;
    leader->ended.reset();   // closes the pidfd
    runs->look();
    return 0;
}

} // namespace rivo
