// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DosdevicesWatch.h"

#include "WatchLog.h"

#include "platform/linux/DriveTable.h"
#include "disc/MediumSource.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace rivo {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Whoever re-links x:: and x: together (rivo --insert, a script) has done
// so by then: the two renames are microseconds apart. A change a drive's
// start-up could see half-made is one burst with its second half anyway
// (SameBurst), so the wait is only what lets a pair be looked at once.
constexpr auto QuietTime = 2ms;
// A folder that never falls quiet is still looked at this often.
constexpr auto LongestWait = 10ms;
// Changes of one drive closer together than this are one change.
constexpr auto SameBurst = 250ms;

std::string Nearest(const fs::path& folder, const fs::path& from)
{
    std::error_code ec;
    for (fs::path above = folder.parent_path(); !above.empty(); above = above.parent_path()) {
        if (fs::is_directory(above, ec))
            return above.string();
        if (above == above.parent_path())
            break;
    }
    return from.string();
}

} // namespace

DosdevicesWatch::DosdevicesWatch(sd_event* events, std::string folder, Changed changed)
    : events_(events), folder_(std::move(folder)), changed_(std::move(changed)), quiet_(events, [this] { rescan(); })
{
    known_ = read();
    watchFolder();
    quiet_.stop(); // what is there now is not new
    if (watchedAbove_)
        WatchLog("no dosdevices folder at " + folder_ + " yet: disc images are watched once it is made");
    else
        WatchLog("watching " + folder_ + " for disc images linked as drives");
}

void DosdevicesWatch::folderChanged()
{
    if (watchedAbove_ || !watched_ || !watched_->watching())
        watchFolder();
    if (!quiet_.active())
        firstUnseen_ = Clock::now();
    if (Clock::now() - firstUnseen_ >= LongestWait) {
        quiet_.stop();
        rescan();
        return;
    }
    quiet_.start(QuietTime);
}

void DosdevicesWatch::watchFolder()
{
    std::error_code ec;
    const bool watched = watched_ && watched_->watching();
    if (fs::is_directory(folder_, ec)) {
        if (!watched) {
            watched_ = std::make_unique<FolderWatch>(events_, folder_, [this] { folderChanged(); });
            // Made or made again since the last look: whatever is in it now is new.
            quiet_.start(QuietTime);
        }
        watchedAbove_.reset();
        above_.clear();
        return;
    }
    watched_.reset();
    const std::string above = Nearest(folder_, "/");
    if (above != above_ || !watchedAbove_ || !watchedAbove_->watching()) {
        above_ = above;
        watchedAbove_ = std::make_unique<FolderWatch>(events_, above, [this] { folderChanged(); });
    }
}

DosdevicesWatch::Snapshot DosdevicesWatch::read() const
{
    Snapshot snapshot;
    std::error_code ec;
    for (const fs::directory_entry& item : fs::directory_iterator(folder_, ec)) {
        const std::optional<DosdevicesEntryName> named = ReadDosdevicesEntryName(item.path().filename().string());
        if (!named)
            continue;
        struct stat link {};
        if (lstat(item.path().c_str(), &link) != 0)
            continue;
        Entry entry;
        entry.target = DosdevicesEntryTarget(item.path().string(), folder_);
        entry.inode = link.st_ino;
        entry.changed = static_cast<long long>(link.st_ctim.tv_sec) * 1000000000LL + link.st_ctim.tv_nsec;
        std::optional<Entry>& slot = named->medium ? snapshot[named->letter].medium : snapshot[named->letter].root;
        // Wine's lower-case entry wins over an upper-case one, as in the drive table.
        if (!slot || named->lowerCase)
            slot = entry;
    }
    return snapshot;
}

namespace {

// When the drive's entries were last made or re-linked, by their own change
// times: a burst stays one however late the watcher gets to look at it.
long long LastLinked(const std::optional<long long>& medium, const std::optional<long long>& root)
{
    return std::max(medium.value_or(0), root.value_or(0));
}

} // namespace

void DosdevicesWatch::rescan()
{
    Snapshot now = read();
    std::map<char, bool> letters;
    for (const auto& [letter, drive] : now)
        letters[letter] = true;
    for (const auto& [letter, drive] : known_)
        letters[letter] = true;
    for (const auto& [letter, unused] : letters) {
        const Drive before = known_.count(letter) ? known_.at(letter) : Drive {};
        const Drive after = now.count(letter) ? now.at(letter) : Drive {};
        if (before == after)
            continue;
        const long long linked = LastLinked(after.medium ? std::optional(after.medium->changed) : std::nullopt,
                                            after.root ? std::optional(after.root->changed) : std::nullopt);
        const auto last = lastChange_.find(letter);
        const bool sameBurst = last != lastChange_.end() &&
                               std::llabs(linked - last->second) < std::chrono::nanoseconds(SameBurst).count();
        Change change {letter, after.medium ? after.medium->target : std::string(), false};
        if (before.medium && !after.medium)
            gone_[letter] = *before.medium;
        // The same link put back (a drive's keeper gives back what it set
        // aside) is the disc the drive held before, not a new one.
        const auto gone = gone_.find(letter);
        const bool putBack = after.medium && gone != gone_.end() && gone->second.inode == after.medium->inode &&
                             gone->second.target == after.medium->target;
        if (after.medium)
            gone_.erase(letter);
        if (after.medium && after.medium != before.medium && !putBack) {
            if (!IsMediumForADrive(change.medium)) {
                WatchLog("drive " + std::string(1, letter) + ": names " + change.medium +
                         " as its medium, which is no disc: nothing is started");
                continue; // no medium: the burst goes on until there is one
            }
            change.newMedium = true;
        }
        if (!change.newMedium && !after.root && !after.medium)
            continue; // emptied: nothing to tell
        lastChange_[letter] = linked;
        if (!sameBurst)
            changed_(change);
    }
    known_ = std::move(now);
}

} // namespace rivo
