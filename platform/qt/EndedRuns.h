// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <map>
#include <string>

class QSocketNotifier;

namespace rivo {

// Frees what a run needed once the program launched from a drive has ended:
// the disc images Rivo mounted for it are unmounted and their loop devices
// freed (one still busy stays for the next look). It watches the launch
// records' folder and, for each running program, its process (a pidfd), so
// nothing wakes it while nothing ends; a session that outlives the process
// Rivo launched (a program that handed over to a child) is looked at every
// few seconds until it has ended.
class EndedRuns : public QObject {
public:
    explicit EndedRuns(QObject* parent = nullptr);
    // Looks at every record now.
    void look();

private:
    // False when its leader has gone already.
    bool follow(char letter, long session);

    QFileSystemWatcher records_;
    QTimer lookAgain_;
    std::map<char, std::pair<long, QSocketNotifier*>> followed_;   // drive -> session and its pidfd
};

} // namespace rivo
