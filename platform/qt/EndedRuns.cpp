// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "EndedRuns.h"

#include "ImageRelease.h"
#include "WatchLog.h"

#include "platform/linux/LaunchRecord.h"

#include <QSocketNotifier>

#include <sys/syscall.h>
#include <unistd.h>

namespace rivo {

namespace {

constexpr int LeaderlessSessionEveryMs = 3000;

} // namespace

// The look at the end takes up the runs already on record, including those that ended while
// nothing was watching.
EndedRuns::EndedRuns(QObject* parent) : QObject(parent)
{
    lookAgain_.setSingleShot(true);
    lookAgain_.setInterval(LeaderlessSessionEveryMs);
    connect(&lookAgain_, &QTimer::timeout, this, &EndedRuns::look);
    const std::string folder = LaunchRecordFolder();
    if (!folder.empty())
        records_.addPath(QString::fromStdString(folder));
    connect(&records_, &QFileSystemWatcher::directoryChanged, this, &EndedRuns::look);
    look();
}

// Each drive's record goes one of three ways: a session still running is followed, an ended one
// with mounted images has them released, and an ended one without any just has its session
// cleared.
void EndedRuns::look()
{
    bool leaderless = false;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        std::optional<LaunchRecord> record = ReadLaunchRecord(letter);
        if (!record || record->session <= 0)
            continue;
        if (StillRuns(*record)) {
            // A session without its leader is looked at again on the timer only when images wait
            // for its end.
            if (!follow(letter, record->session) && !record->mounted.empty())
                leaderless = true;
            continue;
        }
        // Session 0 means no run: the check at the top of the loop then passes the record over.
        record->session = 0;
        record->started = 0;
        if (record->mounted.empty()) {
            WriteLaunchRecord(*record);
            continue;
        }
        WatchLog("the program started from drive " + std::string(1, letter) + ": has ended");
        ReleaseMountedImages(*record, {}, [](const std::string& what) { WatchLog(what); });
    }
    if (leaderless)
        lookAgain_.start();
}

// An entry whose notifier is null means the leader of that session has ended. It is kept so that
// later looks answer false at once instead of trying to open the process again.
bool EndedRuns::follow(char letter, long session)
{
    const auto known = followed_.find(letter);
    if (known != followed_.end()) {
        if (known->second.first == session)
            return known->second.second != nullptr; // none once the leader has ended
        delete known->second.second;
        followed_.erase(known);
    }
    // A pidfd turns readable when its process ends, which is what the notifier waits for.
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(session), 0));
    if (fd < 0)
        return false; // the leader has gone, its session has not
    auto* ended = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(ended, &QSocketNotifier::activated, this, [this, letter, fd] {
        const auto found = followed_.find(letter);
        if (found != followed_.end() && found->second.second) {
            // This runs inside the notifier's own signal, so it cannot be deleted directly here.
            found->second.second->deleteLater();
            found->second.second = nullptr;
        }
        ::close(fd);
        // The session may outlive its leader, so the record is looked at again rather than taken
        // as ended.
        look();
    });
    followed_[letter] = {session, ended};
    return true;
}

} // namespace rivo
