// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SaveLock.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace rivo {

namespace {

constexpr std::size_t MaxLockBytes = 512;
// Making a lock file and writing its line takes microseconds.
constexpr auto UnwrittenStands = std::chrono::seconds(2);

bool ProcessAlive(long pid)
{
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

std::int64_t Now()
{
    return static_cast<std::int64_t>(std::time(nullptr));
}

std::string RandomToken()
{
    unsigned char bytes[8] {};
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        // Without the kernel's randomness the time and the process still
        // tell two holders apart.
        const auto mixed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                           (static_cast<std::uint64_t>(getpid()) << 40);
        for (std::size_t i = 0; i < sizeof bytes; ++i)
            bytes[i] = static_cast<unsigned char>(mixed >> (8 * i));
    }
    static constexpr char Hex[] = "0123456789abcdef";
    std::string token;
    for (unsigned char byte : bytes) {
        token += Hex[byte >> 4];
        token += Hex[byte & 15];
    }
    return token;
}

// A lock file as found: its bytes (bounded) and which file it was.
struct FoundLock {
    std::string bytes;
    struct stat status {};
};

// 0 with the file, ENOENT when it went meanwhile, or the errno of the read.
int ReadLockFile(const std::filesystem::path& path, FoundLock& found)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return errno;
    int error = 0;
    // A network or FUSE file system reads no further than the length it
    // last heard of: its server is asked now, or a line another machine
    // wrote since would be read cut short.
    struct statx fresh {};
    (void)statx(fd, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_BASIC_STATS, &fresh);
    if (fstat(fd, &found.status) != 0)
        error = errno;
    else if (!S_ISREG(found.status.st_mode))
        error = EEXIST;
    else {
        char buffer[MaxLockBytes];
        ssize_t got = 0;
        do
            got = ::read(fd, buffer, sizeof buffer);
        while (got < 0 && errno == EINTR);
        if (got < 0)
            error = errno;
        else
            found.bytes.assign(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return error;
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
           a.st_mtim.tv_nsec == b.st_mtim.tv_nsec && a.st_size == b.st_size;
}

bool WriteWhole(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t got = ::write(fd, bytes.data(), bytes.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(got));
    }
    return true;
}

// Makes the lock file with `line` in it; false with errno (EEXIST: it is
// there). It appears whole: the line is written under a name of its own,
// then linked to the lock file's name, which fails where that is taken (as
// mail programs lock a shared spool), so a copy ended at any point leaves no
// empty lock. Where the file system has no hard links, the file is made with
// O_EXCL and the line written after it.
bool PlaceLockFile(const std::filesystem::path& file, const std::string& line)
{
    std::string hidden = file.filename().string();
    hidden.insert(0, 1, '.');
    hidden += ".XXXXXX";
    std::string temporary = (file.parent_path() / hidden).string();
    if (const int fd = mkostemp(temporary.data(), O_CLOEXEC); fd >= 0) {
        const bool written = WriteWhole(fd, line) && fchmod(fd, 0644) == 0;
        const bool closed = ::close(fd) == 0;
        int linked = written && closed ? (::link(temporary.c_str(), file.c_str()) == 0 ? 0 : errno) : EIO;
        // Over NFS a link whose answer was lost is made again and refused:
        // the name then holds this very file.
        struct stat mine {};
        struct stat there {};
        if (linked == EEXIST && lstat(temporary.c_str(), &mine) == 0 && lstat(file.c_str(), &there) == 0 &&
            mine.st_dev == there.st_dev && mine.st_ino == there.st_ino)
            linked = 0;
        unlink(temporary.c_str());
        if (linked == 0)
            return true;
        if (linked == EEXIST) {
            errno = EEXIST;
            return false;
        }
    }
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0644);
    if (fd < 0)
        return false;
    const bool written = WriteWhole(fd, line);
    const int error = errno;
    if (::close(fd) != 0 || !written) {
        unlink(file.c_str());
        errno = written ? EIO : error;
        return false;
    }
    return true;
}

} // namespace

std::string ThisHost()
{
    char name[256] {};
    if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0')
        return "localhost";
    std::string host(name);
    // A host's name is one word in the lock file's line.
    for (char& c : host)
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            c = '_';
    return host;
}

std::string FormatLockHolder(const LockHolder& holder)
{
    return holder.host + ' ' + std::to_string(holder.pid) + ' ' + std::to_string(holder.since) + ' ' + holder.token + '\n';
}

std::optional<LockHolder> ParseLockHolder(std::string_view bytes)
{
    if (bytes.empty() || bytes.back() != '\n')
        return std::nullopt;
    bytes.remove_suffix(1);
    std::string_view words[4];
    for (std::string_view& word : words) {
        const std::size_t blank = bytes.find(' ');
        word = bytes.substr(0, blank);
        bytes = blank == std::string_view::npos ? std::string_view() : bytes.substr(blank + 1);
        if (word.empty())
            return std::nullopt;
    }
    LockHolder holder;
    holder.host = std::string(words[0]);
    holder.token = std::string(words[3]);
    const auto number = [](std::string_view text, auto& value) {
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        return error == std::errc() && end == text.data() + text.size();
    };
    if (!bytes.empty() || !number(words[1], holder.pid) || !number(words[2], holder.since))
        return std::nullopt;
    return holder;
}

bool LockIsStale(const LockHolder& holder, std::string_view thisHost, std::int64_t now, bool (*alive)(long pid))
{
    if (now - holder.since > LockStandsSeconds)
        return true;
    return holder.host == thisHost && !alive(holder.pid);
}

SaveLock::Outcome SaveLock::acquire(const std::filesystem::path& folder, std::chrono::steady_clock::duration patience)
{
    release();
    const auto deadline = std::chrono::steady_clock::now() + patience;
    const auto pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); };
    folderFd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd_ < 0)
        return {errno, std::nullopt};
    while (flock(folderFd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            const int error = errno;
            release();
            return {error, std::nullopt};
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            release();
            // The copy that holds it is named where its lock file says.
            FoundLock found;
            if (ReadLockFile(folder / FileName, found) == 0)
                return {EWOULDBLOCK, ParseLockHolder(found.bytes)};
            return {EWOULDBLOCK, std::nullopt};
        }
        pause();
    }

    const std::filesystem::path file = folder / FileName;
    const std::string host = ThisHost();
    const LockHolder me {host, static_cast<long>(getpid()), Now(), RandomToken()};
    std::optional<LockHolder> lastHolder;
    struct {
        bool seen = false;
        struct stat status {};
        std::chrono::steady_clock::time_point since {};
    } unwritten;
    for (;;) {
        const std::string line = FormatLockHolder(me);
        if (PlaceLockFile(file, line)) {
            lockFile_ = file;
            mine_ = line;
            return {};
        }
        // SFTP has no word for "exists": sshfs answers a create refused
        // for that reason as not permitted. A file there is a holder's.
        struct stat there {};
        if (errno != EEXIST && !((errno == EPERM || errno == EACCES) && lstat(file.c_str(), &there) == 0)) {
            const int error = errno;
            release();
            return {error, std::nullopt};
        }
        FoundLock found;
        if (const int error = ReadLockFile(file, found); error != 0 && error != ENOENT) {
            release();
            return {error, std::nullopt};
        } else if (error == ENOENT) {
            continue;   // released meanwhile
        }
        // A file that is no holder's line is being written this moment, or
        // was left by a copy ended between making it and writing it (or by
        // no copy of Rivo): one that stays as it is while this copy waits
        // UnwrittenStands is taken over (a wait on this machine's own
        // clock: the file's time may come from another's).
        const std::optional<LockHolder> parsed = ParseLockHolder(found.bytes);
        bool stale = false;
        if (parsed) {
            stale = LockIsStale(*parsed, host, Now(), ProcessAlive);
            unwritten.seen = false;
        } else if (!unwritten.seen || !SameFile(unwritten.status, found.status)) {
            unwritten.seen = true;
            unwritten.status = found.status;
            unwritten.since = std::chrono::steady_clock::now();
        } else {
            stale = std::chrono::steady_clock::now() - unwritten.since >= UnwrittenStands;
        }
        if (stale) {
            // Taken over only while it is still the file judged: a holder
            // that took it over meanwhile keeps it.
            struct stat now {};
            if (lstat(file.c_str(), &now) == 0 && SameFile(now, found.status))
                unlink(file.c_str());
            continue;
        }
        lastHolder = parsed;
        if (std::chrono::steady_clock::now() >= deadline) {
            release();
            return {EWOULDBLOCK, lastHolder};
        }
        pause();
    }
}

bool SaveLock::stillHeld() const
{
    if (lockFile_.empty())
        return false;
    FoundLock found;
    return ReadLockFile(lockFile_, found) == 0 && found.bytes == mine_;
}

void SaveLock::release()
{
    // Removed only while it is this lock's: a copy that judged it stale
    // and took it over keeps its own.
    if (!lockFile_.empty() && stillHeld())
        unlink(lockFile_.c_str());
    lockFile_.clear();
    mine_.clear();
    if (folderFd_ >= 0)
        ::close(folderFd_);
    folderFd_ = -1;
}

} // namespace rivo
