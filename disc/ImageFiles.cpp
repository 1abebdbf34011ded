// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImageFiles.h"

#include "base/AsciiText.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace rivo {

namespace {

// A folder of rips holds some hundreds of files; a search for a name's
// spelling looks at no more than this many.
constexpr int MaxEntriesLookedAt = 100000;

// Looks with lstat, so a symbolic link counts as present even when its target is gone, and Find
// then returns that link instead of searching for another spelling.
bool Exists(const std::string& path)
{
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// An empty folder stands for the current directory, so the name is left relative rather than
// turned into a path under the root.
std::string Joined(const std::string& folder, const std::string& name)
{
    if (name.starts_with('/') || folder.empty())
        return name;
    return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

// The entry of `folder` spelled `name` in another case.
std::optional<std::string> EntryInAnyCase(const std::string& folder, const std::string& name)
{
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return std::nullopt;
    std::optional<std::string> found;
    int looked = 0;
    while (const dirent* entry = readdir(dir)) {
        if (++looked > MaxEntriesLookedAt)
            break;
        // The first match in readdir order wins, and that order is not sorted.
        if (EqualIgnoringAsciiCase(entry->d_name, name)) {
            found = entry->d_name;
            break;
        }
    }
    closedir(dir);
    return found;
}

// Only the last component is matched in any case; the folders before it must be spelled exactly.
// "CD1/track.bin" can find "CD1/TRACK.BIN" but not "cd1/track.bin".
std::optional<std::string> Find(const std::string& folder, const std::string& name)
{
    const std::string path = Joined(folder, name);
    if (Exists(path))
        return path;
    const std::size_t slash = path.rfind('/');
    // For "/a.bin" the slash itself is kept as the parent, because an empty parent would make the
    // search read the current directory.
    const std::string parent = slash == std::string::npos ? "" : path.substr(0, slash == 0 ? 1 : slash);
    const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    if (last.empty() || last == "." || last == "..")
        return std::nullopt;
    const std::optional<std::string> spelled = EntryInAnyCase(parent, last);
    if (!spelled)
        return std::nullopt;
    return parent.empty() ? *spelled : (parent == "/" ? "/" : parent + "/") + *spelled;
}

} // namespace

std::string FolderOf(const std::string& sheet)
{
    const std::size_t slash = sheet.rfind('/');
    if (slash == std::string::npos)
        return "";
    return slash == 0 ? "/" : sheet.substr(0, slash);
}

std::optional<std::string> FindNamedFile(const std::string& folder, const std::string& name)
{
    // A NUL inside the name would end the path early in the system calls, so a different file from
    // the one named would be looked up.
    if (name.empty() || name.find('\0') != std::string::npos)
        return std::nullopt;
    if (std::optional<std::string> found = Find(folder, name))
        return found;
    // A backslash is a legal character in a file name here, so the name is tried as it stands
    // before "CD1\A.BIN" is read as "CD1/A.BIN".
    if (name.find('\\') == std::string::npos)
        return std::nullopt;
    std::string slashed = name;
    for (char& c : slashed)
        if (c == '\\')
            c = '/';
    return Find(folder, slashed);
}

std::optional<std::int64_t> RegularFileBytes(const std::string& path)
{
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return static_cast<std::int64_t>(st.st_size);
}

std::optional<std::string> ReadFileStart(const std::string& path, std::size_t maxBytes, bool whole)
{
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer. The type and size are
    // then taken from the descriptor, so they describe the very file that is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    std::optional<std::string> bytes;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (!whole || static_cast<std::uint64_t>(st.st_size) <= maxBytes)) {
        std::string data(std::min<std::uint64_t>(maxBytes, static_cast<std::uint64_t>(st.st_size)), '\0');
        const std::int64_t got = ReadAt(fd, data.data(), static_cast<std::int64_t>(data.size()), 0);
        if (got >= 0) {
            // The file may have shrunk since fstat, so only the bytes really read are kept.
            data.resize(static_cast<std::size_t>(got));
            bytes = std::move(data);
        }
    }
    ::close(fd);
    return bytes;
}

// Uses pread, which leaves the descriptor's own position alone, so reads through one descriptor do
// not disturb each other. An error after some bytes were read still gives -1, not the partial
// count.
std::int64_t ReadAt(int fd, char* into, std::int64_t bytes, std::int64_t offset)
{
    std::int64_t done = 0;
    while (done < bytes) {
        const ssize_t got = pread(fd, into + done, static_cast<std::size_t>(bytes - done), static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

std::string Quoted(const std::string& name)
{
    return "\"" + name + "\"";
}

} // namespace rivo
