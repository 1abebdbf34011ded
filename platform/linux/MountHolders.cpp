// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "MountHolders.h"

#include <dirent.h>
#include <unistd.h>

#include <cctype>
#include <fstream>

namespace rivo {

namespace {

// Finds the processes that keep a mount busy by reading the symbolic links each one has under the
// proc folder. HoldersOf walks the numbered folders, asks Holds about each and adds the name from
// NameOf, up to MostNamed of them. A link or folder that cannot be read counts as not holding, so
// the answer covers just what this user may see.
constexpr int MostNamed = 5;

bool Inside(const std::string& path, const std::string& mountPoint)
{
    // The '/' after the prefix matters: for "/mnt/cd", "/mnt/cd/a" is inside but "/mnt/cdrom" is
    // not.
    return path == mountPoint || (path.size() > mountPoint.size() && path.starts_with(mountPoint) &&
                                  path[mountPoint.size()] == '/');
}

bool LinkInside(const std::string& link, const std::string& mountPoint)
{
    char target[4096];
    // readlink adds no terminating null, so the string is built from the length it returns; -1 on
    // failure gives false.
    const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
    return length > 0 && Inside(std::string(target, static_cast<std::size_t>(length)), mountPoint);
}

bool Holds(const std::string& process, const std::string& mountPoint)
{
    if (LinkInside(process + "/cwd", mountPoint) || LinkInside(process + "/root", mountPoint))
        return true;
    DIR* fds = ::opendir((process + "/fd").c_str());
    if (!fds)
        return false;
    bool found = false;
    while (const dirent* fd = ::readdir(fds)) {
        // Skips "." and ".."; the other entries are named by descriptor number.
        if (fd->d_name[0] != '.' && LinkInside(process + "/fd/" + fd->d_name, mountPoint)) {
            found = true;
            break;
        }
    }
    ::closedir(fds);
    return found;
}

// The process's name, with anything but printable ASCII left out.
std::string NameOf(const std::string& process)
{
    std::ifstream in(process + "/comm");
    std::string name;
    std::getline(in, name);
    std::string shown;
    for (const char c : name)
        if (std::isprint(static_cast<unsigned char>(c)))
            shown += c;
    return shown;
}

} // namespace

std::string HoldersOf(const std::string& mountPoint, const std::string& proc)
{
    // Processes commonly have "/" as their root folder, so nearly all of them would be named.
    if (mountPoint.empty() || mountPoint == "/")
        return {};
    DIR* folder = ::opendir(proc.c_str());
    if (!folder)
        return {};
    std::string holders;
    int named = 0;
    while (const dirent* item = ::readdir(folder)) {
        if (!std::isdigit(static_cast<unsigned char>(item->d_name[0])))
            continue;
        const std::string process = proc + "/" + item->d_name;
        if (!Holds(process, mountPoint))
            continue;
        // Tested only once a further holder is found: five holders are listed without "...", a
        // sixth adds it.
        if (named == MostNamed) {
            holders += ", ...";
            break;
        }
        holders += (holders.empty() ? "" : ", ") + std::string(item->d_name) + " (" + NameOf(process) + ")";
        ++named;
    }
    ::closedir(folder);
    return holders;
}

} // namespace rivo
