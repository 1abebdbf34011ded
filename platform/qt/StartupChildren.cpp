// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "StartupChildren.h"

#include "WatchLog.h"

#include <QProcess>

void StartupChildren::start(const std::string& drive, const std::string& argument, const std::string& why)
{
    if (running(drive)) {
        WatchLog(why + ", but the start-up for " + drive + " still runs: nothing more is started");
        return;
    }
    auto* child = new QProcess(this);
    child->setProgram(QString::fromStdString(rivo_));
    child->setArguments({QString::fromStdString(argument)});
    child->setProcessChannelMode(QProcess::ForwardedChannels);
    child->setStandardInputFile(QProcess::nullDevice());
    children_[drive] = child;
    connect(child, &QProcess::finished, this, [this, drive](int status, QProcess::ExitStatus how) {
        ended(drive, how == QProcess::NormalExit ? "ended with exit status " + std::to_string(status) : "crashed");
    });
    connect(child, &QProcess::errorOccurred, this, [this, drive, child](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            ended(drive, "could not be started: " + child->errorString().toStdString());
    });
    WatchLog(why + ", starting rivo " + argument);
    child->start();
}

void StartupChildren::ended(const std::string& drive, const std::string& what)
{
    const auto found = children_.find(drive);
    if (found == children_.end())
        return;
    WatchLog("the start-up for " + drive + " " + what);
    found->second->deleteLater();
    children_.erase(found);
}
