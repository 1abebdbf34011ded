// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DriveEntries.h"

#include "base/Sentence.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace rivo {

namespace {

// Changes a drive's two entries, x: and x::, by symbolic links and renames inside the dosdevices
// folder, keeping no state but the names there. TakeDrive sets the old entries aside and links x:
// to a view, SwitchDrive links it to another view, and GiveBackDrive undoes both by looking at
// which names exist. So the two suffixes must stay the same between a keeper and the one that
// cleans up after it.
constexpr const char* AsideSuffix = ".rivo-aside";
constexpr const char* NewSuffix = ".rivo-new";

std::string Lower(char letter)
{
    return std::string(1, (letter >= 'A' && letter <= 'Z') ? static_cast<char>(letter - 'A' + 'a') : letter);
}

bool Exists(const std::string& path)
{
    // lstat looks at the link itself, so an entry whose target is gone still counts as there.
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::string Failed(const std::string& what, const std::string& path)
{
    return Sentence("Could not " + what + " " + path + ": " + std::strerror(errno));
}

// Makes a link to `target` under a name of its own and renames it to `path`.
Result LinkInto(const std::string& path, const std::string& target)
{
    // symlink() refuses a name that exists, while rename() replaces one in a single step; hence
    // the detour through a name holding the pid.
    const std::string fresh = path + NewSuffix + std::to_string(getpid());
    ::unlink(fresh.c_str());
    if (::symlink(target.c_str(), fresh.c_str()) != 0)
        return Result::failure(Failed("make", path));
    if (::rename(fresh.c_str(), path.c_str()) != 0) {
        // The message is built before the unlink below, which could change errno.
        const Result failed = Result::failure(Failed("replace", path));
        ::unlink(fresh.c_str());
        return failed;
    }
    return Result::success();
}

// True for two hard links to one symbolic link, which is what TakeDrive's link() leaves until x:
// is replaced.
bool SameEntry(const std::string& a, const std::string& b)
{
    struct stat first {};
    struct stat second {};
    return ::lstat(a.c_str(), &first) == 0 && ::lstat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

bool StartsWith(const std::string& text, const std::string& start)
{
    // An empty start matches nothing; otherwise any target would pass for a view.
    return !start.empty() && text.compare(0, start.size(), start) == 0;
}

} // namespace

std::string LinkTarget(const std::string& path)
{
    char target[4096];
    const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
    // readlink cuts a long target without saying so, so a full buffer counts as no target.
    return length > 0 && static_cast<std::size_t>(length) < sizeof target ? std::string(target, static_cast<std::size_t>(length))
                                                                          : std::string();
}

Result TakeDrive(const std::string& folder, char letter, const std::string& mountPoint)
{
    const std::string root = folder + "/" + Lower(letter) + ":";
    const std::string medium = root + ":";
    if (Exists(medium) && !Exists(medium + AsideSuffix) && ::rename(medium.c_str(), (medium + AsideSuffix).c_str()) != 0)
        return Result::failure(Failed("set aside", medium));
    // The old x: stays until the new one is renamed over it; a copy of it is set aside.
    if (Exists(root) && !Exists(root + AsideSuffix) && LinkTarget(root) != mountPoint) {
        // link() gives the old link a second name and leaves x: in place. Where that is refused,
        // as for a directory, the rename moves it, and x: is missing until LinkInto.
        if (::link(root.c_str(), (root + AsideSuffix).c_str()) != 0 &&
            ::rename(root.c_str(), (root + AsideSuffix).c_str()) != 0)
            return Result::failure(Failed("set aside", root));
    }
    return LinkInto(root, mountPoint);
}

Result SwitchDrive(const std::string& folder, char letter, const std::string& mountPoint)
{
    return LinkInto(folder + "/" + Lower(letter) + ":", mountPoint);
}

void GiveBackDrive(const std::string& folder, char letter, const std::string& viewPrefix)
{
    const std::string root = folder + "/" + Lower(letter) + ":";
    const std::string medium = root + ":";
    if (Exists(root + AsideSuffix) && (!Exists(root) || StartsWith(LinkTarget(root), viewPrefix)))
        ::rename((root + AsideSuffix).c_str(), root.c_str());
    else if (StartsWith(LinkTarget(root), viewPrefix))
        ::unlink(root.c_str());
    else if (SameEntry(root, root + AsideSuffix))
        ::unlink((root + AsideSuffix).c_str()); // set aside, never replaced
    // x:: goes back only to a free name, so an entry made meanwhile stays.
    if (Exists(medium + AsideSuffix) && !Exists(medium))
        ::rename((medium + AsideSuffix).c_str(), medium.c_str());
    // Links made for a change that never came in.
    std::vector<std::string> strays;
    if (DIR* entries = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(entries)) {
            const std::string name = entry->d_name;
            const std::size_t at = name.find(NewSuffix);
            // For drive D, "d:.rivo-new812" has the suffix at 2, and the two characters before it
            // must be exactly "d:".
            if (at != std::string::npos && (name.compare(0, at, Lower(letter) + ":") == 0 ||
                                            name.compare(0, at, Lower(letter) + "::") == 0))
                strays.push_back(folder + "/" + name);
        }
        ::closedir(entries);
    }
    for (const std::string& stray : strays)
        ::unlink(stray.c_str());
}

} // namespace rivo
