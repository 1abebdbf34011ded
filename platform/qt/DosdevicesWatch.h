// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <functional>
#include <map>
#include <string>

// Watches a dosdevices folder for disc images put in a drive: an "x::" entry
// created or re-linked whose target exists. What the folder holds when the
// watch starts is left alone. A burst of changes is taken together once the
// folder has been quiet a moment, so an entry re-linked many times a second
// is one insertion (a folder that never falls quiet is looked at every two
// seconds). A folder that does not exist yet is looked for again
// every few seconds.
class DosdevicesWatch : public QObject {
public:
    using Inserted = std::function<void(char letter, const std::string& target)>;

    DosdevicesWatch(std::string folder, Inserted inserted, QObject* parent = nullptr);

private:
    struct Entry {
        std::string target;
        unsigned long long inode = 0;
        long long changed = 0;   // the link's own change time, in nanoseconds

        bool operator==(const Entry&) const = default;
    };
    using Snapshot = std::map<char, Entry>;

    [[nodiscard]] Snapshot read() const;
    void changed();
    void watchFolder();
    void rescan();

    std::string folder_;
    Inserted inserted_;
    QFileSystemWatcher watcher_;
    QTimer quiet_;
    QElapsedTimer waiting_;   // since the first change not yet looked at
    QTimer lookAgain_;
    Snapshot known_;
};
