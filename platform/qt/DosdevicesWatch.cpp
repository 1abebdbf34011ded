// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DosdevicesWatch.h"

#include "WatchLog.h"

#include "platform/linux/MediumSource.h"

#include <sys/stat.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr int QuietMs = 250;
constexpr int LookAgainMs = 2000;
// A folder that never falls quiet is still looked at this often.
constexpr int LongestWaitMs = 2000;

char UpperLetter(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

// The folder is read into known_ before it is first watched, so the look that watchFolder() sets
// off finds the entries already there unchanged and does not report them. lookAgain_ is not
// single-shot: the folder may be removed and made again at any time.
DosdevicesWatch::DosdevicesWatch(std::string folder, Inserted inserted, QObject* parent)
    : QObject(parent), folder_(std::move(folder)), inserted_(std::move(inserted))
{
    quiet_.setSingleShot(true);
    quiet_.setInterval(QuietMs);
    connect(&quiet_, &QTimer::timeout, this, &DosdevicesWatch::rescan);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &DosdevicesWatch::changed);
    lookAgain_.setInterval(LookAgainMs);
    connect(&lookAgain_, &QTimer::timeout, this, &DosdevicesWatch::watchFolder);
    known_ = read();
    watchFolder();
    if (watcher_.directories().isEmpty())
        WatchLog("no dosdevices folder at " + folder_ + " yet: disc images are watched once it is made");
    else
        WatchLog("watching " + folder_ + " for disc images linked as drives");
    lookAgain_.start();
}

// A change restarts the quiet period: changes at 0, 100 and 200 ms give one look at 450 ms. When
// they keep coming less than 250 ms apart, the first one at 2000 ms or later looks at once.
void DosdevicesWatch::changed()
{
    if (!quiet_.isActive())
        waiting_.start();
    if (waiting_.elapsed() >= LongestWaitMs) {
        quiet_.stop();
        rescan();
        return;
    }
    quiet_.start();
}

// Repeated by lookAgain_ because QFileSystemWatcher takes no path that does not exist and drops a
// folder once it is removed.
void DosdevicesWatch::watchFolder()
{
    std::error_code ec;
    const bool exists = fs::is_directory(folder_, ec);
    const bool watched = !watcher_.directories().isEmpty();
    if (exists && !watched) {
        watcher_.addPath(QString::fromStdString(folder_));
        // Made or made again since the last look: whatever is in it now is new.
        quiet_.start();
    } else if (!exists && watched) {
        watcher_.removePaths(watcher_.directories());
    }
}

// A folder that cannot be opened gives an empty snapshot, not an error.
DosdevicesWatch::Snapshot DosdevicesWatch::read() const
{
    Snapshot snapshot;
    std::error_code ec;
    for (const fs::directory_entry& item : fs::directory_iterator(folder_, ec)) {
        const std::string name = item.path().filename().string();
        const bool mediumEntry = name.size() == 3 && name[1] == ':' && name[2] == ':' &&
                                 ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z'));
        if (!mediumEntry)
            continue;
        struct stat link {};
        // lstat, not stat: the link's own inode and change time make an entry re-linked to the
        // same target differ from the one before.
        if (lstat(item.path().c_str(), &link) != 0)
            continue;
        Entry entry;
        std::error_code linkError;
        const fs::path target = fs::read_symlink(item.path(), linkError);
        // With the folder /p/dosdevices, a link to "../a.iso" becomes /p/a.iso. The path is
        // resolved as text only, so a dangling link still gets a target; an entry that is no link
        // stands for itself.
        entry.target = linkError ? item.path().string()
                                 : (target.is_absolute() ? target : fs::path(folder_) / target).lexically_normal().string();
        entry.inode = link.st_ino;
        entry.changed = static_cast<long long>(link.st_ctim.tv_sec) * 1000000000LL + link.st_ctim.tv_nsec;
        const char letter = UpperLetter(name[0]);
        // Wine's lower-case entry wins over an upper-case one, as in the drive table.
        if (!snapshot.count(letter) || name[0] != letter)
            snapshot[letter] = entry;
    }
    return snapshot;
}

// The new snapshot replaces known_ whole, so an entry that was removed is forgotten and counts as
// new when it returns.
void DosdevicesWatch::rescan()
{
    Snapshot now = read();
    for (const auto& [letter, entry] : now) {
        const auto before = known_.find(letter);
        if (before != known_.end() && before->second == entry)
            continue;
        if (ClassifyMedium(entry.target) == MediumKind::Missing)
            continue;
        inserted_(letter, entry.target);
    }
    known_ = std::move(now);
}
