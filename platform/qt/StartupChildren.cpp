// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "StartupChildren.h"

#include "WatchLog.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

namespace rivo {

// The child's life is driven by signals: readable data on the pipe stops the deadline, the
// deadline kills the process, and the end of the process removes the entry from children_.
void StartupChildren::start(const std::string& drive, const std::string& argument, const std::string& why)
{
    if (running(drive)) {
        WatchLog(why + ", but the start-up for " + drive + " still runs: nothing more is started");
        return;
    }
    Child child;
    child.process = new QProcess(this);
    QProcess* process = child.process;
    process->setProgram(QString::fromStdString(rivo_));
    process->setArguments({QString::fromStdString(argument)});
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC) == 0) {
        const int writeEnd = ends[1];
        child.readEnd = ends[0];
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("RIVO_SHOWN_FD", QString::number(writeEnd));
        process->setProcessEnvironment(environment);
        // Only the start-up inherits the pipe's writing end.
        process->setChildProcessModifier([writeEnd] { ::fcntl(writeEnd, F_SETFD, 0); });
        // The notifier and the deadline belong to the process object and are deleted with it.
        child.shown = new QSocketNotifier(child.readEnd, QSocketNotifier::Read, process);
        connect(child.shown, &QSocketNotifier::activated, this, [this, drive] {
            const auto found = children_.find(drive);
            if (found == children_.end())
                return;
            found->second.deadline->stop();
            // Nothing reads the pipe, so it stays readable and the notifier would fire again and
            // again if left enabled.
            found->second.shown->setEnabled(false);
        });
    }
    child.deadline = new QTimer(process);
    child.deadline->setSingleShot(true);
    child.deadline->setInterval(shownWithinMs_);
    connect(child.deadline, &QTimer::timeout, this, [this, drive, process] {
        WatchLog("the start-up for " + drive + " has shown no window after " + std::to_string(shownWithinMs_) +
                 " ms: it is ended");
        // Only kills: the entry goes when finished arrives, so the drive counts as running until
        // the process is really gone.
        process->kill();
    });
    // Stored before the process starts, since the handlers find the child by its drive.
    children_[drive] = child;
    connect(process, &QProcess::finished, this, [this, drive](int status, QProcess::ExitStatus how) {
        ended(drive, how == QProcess::NormalExit ? "ended with exit status " + std::to_string(status) : "crashed");
    });
    // QProcess sends no finished signal for a program that never started, so that case is ended
    // here. Other errors are left to finished, or one end would be logged as two.
    connect(process, &QProcess::errorOccurred, this, [this, drive, process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            ended(drive, "could not be started: " + process->errorString().toStdString());
    });
    WatchLog(why + ", starting rivo " + argument);
    process->start();
    // The parent's copy of the writing end must go, or the pipe would never report its end after
    // the child has exited.
    if (ends[1] >= 0)
        ::close(ends[1]);
    child.deadline->start();
}

// The notifier is disabled before its descriptor is closed, so it never watches a closed or reused
// number. The process is deleted later because this runs from its own signals. Without a pipe,
// shown is null and readEnd is -1.
void StartupChildren::release(Child& child)
{
    if (child.shown)
        child.shown->setEnabled(false);
    if (child.readEnd >= 0)
        ::close(child.readEnd);
    child.deadline->stop();
    child.process->deleteLater();
}

void StartupChildren::ended(const std::string& drive, const std::string& what)
{
    const auto found = children_.find(drive);
    if (found == children_.end())
        return;
    WatchLog("the start-up for " + drive + " " + what);
    release(found->second);
    children_.erase(found);
}

} // namespace rivo
