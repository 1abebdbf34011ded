// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "EventTimer.h"
#include "FolderWatch.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace rivo {

// Watches a dosdevices folder for changes of a drive: its "x::" entry (the
// medium) or its "x:" entry (the root folder) made, re-linked or removed.
// What the folder holds when the watch starts is left alone. Changes are
// looked at once the folder has been quiet for a few milliseconds (at most a
// few more after the first); a drive whose entries were re-linked within a
// quarter of a second of its last change (by the links' own change times,
// not by when the watcher got to look) is still the same change, so an
// entry re-linked many times in a burst is told once, however busy the
// machine. Only an "x::" entry naming a block device or a disc image counts
// as a new medium; any other target is logged and ignored, and so is the
// same link (the same target, the same inode) put back where it was taken
// away. A folder that does not exist yet is watched for through the nearest
// folder above it. Nothing wakes it while nothing changes.
class DosdevicesWatch {
public:
    struct Change {
        char letter = 0;
        std::string medium;      // the x:: entry's target, "" when there is none
        bool newMedium = false;  // x:: now names a disc it did not name before
    };
    using Changed = std::function<void(const Change&)>;

    DosdevicesWatch(sd_event* events, std::string folder, Changed changed);
    DosdevicesWatch(const DosdevicesWatch&) = delete;
    DosdevicesWatch& operator=(const DosdevicesWatch&) = delete;

private:
    struct Entry {
        std::string target;
        unsigned long long inode = 0;
        long long changed = 0;   // the link's own change time, in nanoseconds

        bool operator==(const Entry&) const = default;
    };
    struct Drive {
        std::optional<Entry> medium;   // x::
        std::optional<Entry> root;     // x:

        bool operator==(const Drive&) const = default;
    };
    using Snapshot = std::map<char, Drive>;
    using Clock = std::chrono::steady_clock;

    [[nodiscard]] Snapshot read() const;
    void folderChanged();
    void watchFolder();
    void rescan();

    sd_event* events_;
    std::string folder_;
    Changed changed_;
    std::unique_ptr<FolderWatch> watched_;        // folder_, once it exists
    std::unique_ptr<FolderWatch> watchedAbove_;   // the folder above, until folder_ exists
    std::string above_;                           // which one that is
    EventTimer quiet_;
    Clock::time_point firstUnseen_;   // the first change not yet looked at
    Snapshot known_;
    std::map<char, long long> lastChange_;   // per drive, the change time of its entries when last told (ns)
    std::map<char, Entry> gone_;   // per drive, the x:: entry last taken away
};

} // namespace rivo
