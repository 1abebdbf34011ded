// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <map>
#include <string>
#include <utility>

class QProcess;

// The start-ups the watcher runs, each its own child process of the rivo
// executable ("rivo E", "rivo /dev/sr0"), at most one per drive at a time:
// an insertion while that drive's start-up still runs is not doubled.
class StartupChildren : public QObject {
public:
    // rivo: the path of the rivo executable.
    explicit StartupChildren(std::string rivo, QObject* parent = nullptr) : QObject(parent), rivo_(std::move(rivo)) {}
    // drive: what the start-up is for (a letter, a device), the key that
    // keeps start-ups apart; why: the insertion, for the log line.
    void start(const std::string& drive, const std::string& argument, const std::string& why);
    [[nodiscard]] bool running(const std::string& drive) const { return children_.count(drive) != 0; }

private:
    void ended(const std::string& drive, const std::string& what);

    std::string rivo_;
    std::map<std::string, QProcess*> children_;
};
