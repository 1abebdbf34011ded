// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <map>
#include <string>
#include <utility>

class QProcess;
class QSocketNotifier;
class QTimer;

namespace rivo {

// The start-ups the watcher runs, each its own child process of the rivo
// executable ("rivo E", "rivo /dev/sr0"), at most one per drive at a time:
// an insertion while that drive's start-up still runs is not doubled. Each
// child is handed a pipe ($RIVO_SHOWN_FD) on which it says when it has shown
// its first window; one that has shown none after ShownWithinMs is stuck
// (reading a medium that never answers, say): it is ended and logged, and its
// drive is free again.
class StartupChildren : public QObject {
public:
    static constexpr int ShownWithinMs = 20000;

    // rivo: the path of the rivo executable, which each start-up runs.
    explicit StartupChildren(std::string rivo, QObject* parent = nullptr, int shownWithinMs = ShownWithinMs)
        : QObject(parent), rivo_(std::move(rivo)), shownWithinMs_(shownWithinMs)
    {
    }
    // drive: what the start-up is for (a letter, a device), the key that
    // keeps start-ups apart; why: the insertion, for the log line.
    void start(const std::string& drive, const std::string& argument, const std::string& why);
    [[nodiscard]] bool running(const std::string& drive) const { return children_.count(drive) != 0; }

private:
    struct Child {
        QProcess* process = nullptr;
        QSocketNotifier* shown = nullptr;
        QTimer* deadline = nullptr;
        int readEnd = -1;
    };
    void ended(const std::string& drive, const std::string& what);
    void release(Child& child);

    std::string rivo_;
    int shownWithinMs_;
    std::map<std::string, Child> children_;
};

} // namespace rivo
