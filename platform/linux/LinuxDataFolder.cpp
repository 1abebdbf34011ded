// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinuxDataFolder.h"

#include "DriveTable.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rivo {

namespace fs = std::filesystem;

namespace {

// Only HOME has a fallback, and only when it is unset: a variable set to an empty string is
// returned as it stands, and the callers' NonEmpty turns it into nullopt. The value is copied
// because a later change to the environment may invalidate getenv's pointer.
std::optional<std::string> ProcessEnvironment(const std::string& name)
{
    const char* value = std::getenv(name.c_str());
    if (value)
        return std::string(value);
    // A session started without HOME still has a home folder.
    if (name == "HOME")
        if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir)
            return std::string(entry->pw_dir);
    return std::nullopt;
}

std::string CurrentFolder()
{
    std::error_code ec;
    // The error-code overload keeps this from throwing when the current folder has been deleted;
    // the empty string then makes DatabaseIn report no database.
    const fs::path current = fs::current_path(ec);
    return ec ? std::string() : current.string();
}

// A variable set to nothing counts as unset, so RIVO_HOME="" moves on to the next rule instead of
// naming a folder.
std::optional<std::string> NonEmpty(std::optional<std::string> value)
{
    if (value && value->empty())
        return std::nullopt;
    return value;
}

// What a RIVO.DAT of the current folder (in any spelling) is: none, a
// database, or an entry that is there but cannot be read as one (a dangling
// link, a folder, a file Rivo may not read), which `problem` tells.
struct CurrentDatabase {
    bool present = false;
    std::string problem;
};

// `entry` comes from lstat and describes the name itself, while the stat here follows links;
// comparing the two tells a broken link from other failures. An empty result means nothing stops
// the reading.
std::string WhatStopsReading(const fs::path& file, const struct stat& entry)
{
    struct stat status {};
    if (stat(file.c_str(), &status) != 0) {
        // Saved at once, since read_symlink and the string building below may change errno.
        const int error = errno;
        if (S_ISLNK(entry.st_mode)) {
            std::error_code ec;
            const fs::path target = fs::read_symlink(file, ec);
            return "is a link to " + (ec ? std::string("a file") : target.string()) +
                   (error == ENOENT ? ", which does not exist" : ", which cannot be reached (" + std::string(std::strerror(error)) + ")");
        }
        return "cannot be looked at (" + std::string(std::strerror(error)) + ")";
    }
    if (S_ISDIR(status.st_mode))
        return "is a folder";
    if (!S_ISREG(status.st_mode))
        return "is not a regular file";
    if (access(file.c_str(), R_OK) != 0)
        return "cannot be read (" + std::string(std::strerror(errno)) + ")";
    return {};
}

CurrentDatabase DatabaseIn(const std::string& folder)
{
    if (folder.empty())
        return {};
    const fs::path file = fs::path(folder) / EntryNamed(folder, "RIVO.DAT");
    struct stat entry {};
    // With lstat a dangling link still counts as present, so it is reported instead of being
    // passed over as if the folder held no database.
    if (lstat(file.c_str(), &entry) != 0)
        return {};
    const std::string problem = WhatStopsReading(file, entry);
    if (problem.empty())
        return {true, {}};
    return {true, "The current folder's " + file.filename().string() + " (" + file.string() + ") " + problem +
                      ". Rivo reads and writes no other folder's data files in its place: make it a readable "
                      "database again, remove it, or start Rivo from another folder."};
}

// Works on the text alone, without resolving links. A trailing slash leaves an empty last part,
// which is dropped: "/a/b/../c/" becomes "/a/c/", then "/a/c". The root "/" is its own parent and
// stays.
std::string Normal(const fs::path& path)
{
    fs::path normal = path.lexically_normal();
    if (normal.has_parent_path() && normal.filename().empty())
        normal = normal.parent_path();
    return normal.string();
}

using Location = DataFolder::Location;

// A folder named by RIVO_HOME must already exist, unlike the default one, which may still be
// missing when it is returned.
Location ChosenFolder(const std::string& value)
{
    const std::string folder = Normal(value);
    struct stat status {};
    if (stat(folder.c_str(), &status) != 0)
        return Location::none("RIVO_HOME names " + folder +
                              ", which does not exist. Make that folder for Rivo's data files, or unset RIVO_HOME.");
    if (!S_ISDIR(status.st_mode))
        return Location::none("RIVO_HOME names " + folder +
                              ", which is not a folder. Set it to the folder for Rivo's data files, or unset it.");
    // Listing the folder, needed to find a name in any spelling, takes read permission; reaching
    // the files in it takes search permission.
    if (access(folder.c_str(), R_OK | X_OK) != 0)
        return Location::none("RIVO_HOME names " + folder + ", which Rivo is not allowed to read.");
    return Location::at(folder);
}

} // namespace

// The empty current folder makes each locate() ask the process for it anew.
LinuxDataFolder::LinuxDataFolder() : LinuxDataFolder(ProcessEnvironment, std::string()) {}

LinuxDataFolder::LinuxDataFolder(std::string shippedFolder)
    : LinuxDataFolder(ProcessEnvironment, std::string(), std::move(shippedFolder))
{
}

LinuxDataFolder::LinuxDataFolder(Environment environment, std::string currentFolder, std::string shippedFolder)
    : environment_(std::move(environment)), currentFolder_(std::move(currentFolder)), shippedFolder_(std::move(shippedFolder))
{
}

DataFolder::Location LinuxDataFolder::locate()
{
    Location location = locateByTheRules();
    // Device and inode are compared, not paths, so the shipped folder is recognised through a link
    // or another spelling too. A chosen folder that does not exist yet fails stat and passes.
    struct stat chosen {};
    struct stat shipped {};
    if (location.ok() && !shippedFolder_.empty() && stat(location.folder.c_str(), &chosen) == 0 &&
        stat(shippedFolder_.c_str(), &shipped) == 0 && chosen.st_dev == shipped.st_dev && chosen.st_ino == shipped.st_ino)
        return Location::none(location.folder + " holds the files installed with Rivo, which the next install replaces, "
                                                "so Rivo keeps no data files of yours there. Start Rivo from another "
                                                "folder, or set RIVO_HOME to one.");
    return location;
}

// The first rule that applies decides: RIVO_HOME, a database in the current folder, XDG_DATA_HOME,
// then HOME. A failure there ends the search, so a mistyped RIVO_HOME never leads silently to
// other data.
DataFolder::Location LinuxDataFolder::locateByTheRules()
{
    const std::string current = currentFolder_.empty() ? CurrentFolder() : currentFolder_;

    // A relative value is taken from the current folder: "data" in "/home/user" gives
    // "/home/user/data".
    if (const auto chosen = NonEmpty(environment_("RIVO_HOME")))
        return ChosenFolder(fs::path(*chosen).is_absolute() ? *chosen : (fs::path(current) / *chosen).string());
    if (const CurrentDatabase database = DatabaseIn(current); database.present)
        return database.problem.empty() ? Location::at(current) : Location::none(database.problem);

    // A relative XDG_DATA_HOME is ignored, as the base directory rules say.
    fs::path base;
    const auto dataHome = NonEmpty(environment_("XDG_DATA_HOME"));
    if (dataHome && fs::path(*dataHome).is_absolute()) {
        base = *dataHome;
    } else {
        const auto home = NonEmpty(environment_("HOME"));
        struct stat status {};
        if (!home)
            return Location::none("HOME is not set, so Rivo has no folder for its data files. Set RIVO_HOME to one.");
        // The home folder itself must exist, but ".local/share" below it need not.
        if (!fs::path(*home).is_absolute() || stat(home->c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
            return Location::none("The home folder " + *home +
                                  " does not exist, so Rivo has no folder for its data files. Set RIVO_HOME to one.");
        base = fs::path(*home) / ".local" / "share";
    }
    const std::string folder = Normal(base / "rivo");
    struct stat status {};
    // A missing folder is accepted, as LinuxDataFiles makes it on the first save; only something
    // else of that name is refused.
    if (stat(folder.c_str(), &status) == 0 && !S_ISDIR(status.st_mode))
        return Location::none(folder + " is not a folder, so Rivo cannot keep its data files there.");
    return Location::at(folder);
}

} // namespace rivo
