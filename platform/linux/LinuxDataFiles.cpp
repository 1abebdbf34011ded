// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinuxDataFiles.h"

#include "base/Sentence.h"

#include "DriveTable.h"
#include "LaunchRecord.h"
#include "SaveLock.h"
#include "base/FileStamp.h"
#include "core/database/ConflictCopies.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <linux/magic.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <set>
#include <variant>
#include <vector>

namespace rivo {

namespace fs = std::filesystem;

namespace {

// A link is written through: the file it points to gets the new contents
// and the link stays.
fs::path WrittenPath(const fs::path& path)
{
    fs::path current = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(current, ec))
            return current;
        const fs::path target = fs::read_symlink(current, ec);
        if (ec)
            return current;
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    return current;
}

std::string Reason(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return "the disk is full";
    case EFBIG:
        return "the file would be too large";
    case EROFS:
        return "the folder is on a read-only disk";
    case EACCES:
    case EPERM:
        return "permission denied (the folder may be read-only)";
    case ENOENT:
        return "the folder does not exist";
    case ENOTDIR:
        return "the folder is not a folder";
    case EISDIR:
        return "a folder of that name is in the way";
    default:
        return std::strerror(error);
    }
}

std::string WriteFailure(const fs::path& file, const std::string& reason)
{
    return "Could not write " + file.filename().string() + " in " + file.parent_path().string() + ": " + reason +
           ". The previous file was kept.";
}

std::string WriteFailure(const fs::path& file, int error)
{
    return WriteFailure(file, Reason(error));
}

// Why a save could not have the folder's lock. Another copy that kept it
// the whole time is named, so that the user knows whom to wait for.
std::string LockFailure(const fs::path& file, const SaveLock::Outcome& locked)
{
    if (locked.error == EWOULDBLOCK) {
        const std::string by = locked.holder && !locked.holder->host.empty()
                                   ? locked.holder->host + " (process " + std::to_string(locked.holder->pid) + ")"
                                   : std::string("another copy of Rivo");
        return file.filename().string() + " is being saved by " + by + ": try again. Nothing was written.";
    }
    if (locked.error == EEXIST)
        return WriteFailure(file, std::string(SaveLock::FileName) + " in its folder is no lock file of Rivo's");
    return WriteFailure(file, locked.error);
}

// A rename would replace a file that its owner made read-only, where writing
// it in place would have failed; the replacement refuses it the same way. A
// read-only disk is left to the write itself, which names it.
bool IsWriteProtected(const fs::path& file, const struct stat& status)
{
    return (status.st_mode & 0222) == 0 || (access(file.c_str(), W_OK) != 0 && errno != EROFS);
}

// The new bytes in one stream, which the one fsync after it makes durable.
// Written a mebibyte at a time: one write of the whole of a large file
// takes longer than the same bytes in such pieces.
bool WriteAll(int fd, std::string_view head, std::string_view tail)
{
    constexpr std::size_t Piece = 1024 * 1024;
    for (std::string_view bytes : {head, tail}) {
        while (!bytes.empty()) {
            const ssize_t got = write(fd, bytes.data(), std::min(bytes.size(), Piece));
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            bytes.remove_prefix(static_cast<std::size_t>(got));
        }
    }
    return true;
}

// The reader asks for "rivo.dat", the writers for "RIVO.DAT": both must land
// on one file even when the folder holds several spellings, so the lookup
// starts from one spelling whatever the caller wrote, and a new file takes it.
std::string DataFileEntry(const std::string& folder, const std::string& name)
{
    std::string upper = name;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return EntryNamed(folder, upper);
}

// The user's data folder is made on the first write, private to the user
// as the base directory rules ask, with any missing folders above it.
int MakeFolder(const fs::path& folder)
{
    struct stat status {};
    if (stat(folder.c_str(), &status) == 0)
        return 0;
    if (errno != ENOENT)
        return errno;
    if (folder.has_parent_path() && folder.parent_path() != folder)
        if (const int error = MakeFolder(folder.parent_path()); error != 0)
            return error;
    return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST ? 0 : errno;
}

// What a file that is not a regular file is, for the message that refuses it.
std::string KindOf(mode_t mode)
{
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISDIR(mode))
        return "a folder";
    return "not a regular file";
}

std::string NotADataFile(mode_t mode)
{
    return "it is " + KindOf(mode) + ", not a data file";
}

std::string TooLarge()
{
    return "it is larger than the " + std::to_string(LinuxDataFiles::MaxFileSize / (1024 * 1024)) + " MiB a data file may hold";
}

DataFiles::ReadResult ReadFailure(const fs::path& path, const std::string& reason)
{
    return DataFiles::ReadResult::failed(Sentence("Could not read " + path.string() + ": " + reason));
}

DataFiles::ReadResult ReadFailure(const fs::path& path, int error)
{
    return ReadFailure(path, std::strerror(error));
}

// A data file opened for reading, with what fstat said of it.
struct OpenedFile {
    int fd = -1;
    struct stat status {};
    struct timespec lookedAt {};   // the clock just before fstat; zero when unknown
};

// Only a regular file is read, so a named pipe cannot stall the program and a
// device cannot fill its memory; it is checked before the file is opened (an
// open may act on a device) and again on what was opened. The open also has
// a network file system check the file's attributes with its server.
std::variant<OpenedFile, DataFiles::ReadResult> OpenDataFile(const fs::path& path)
{
    struct stat status {};
    if (stat(path.c_str(), &status) != 0)
        return errno == ENOENT ? DataFiles::ReadResult::missing() : ReadFailure(path, errno);
    if (!S_ISREG(status.st_mode))
        return ReadFailure(path, NotADataFile(status.st_mode));
    OpenedFile file;
    file.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (file.fd < 0)
        return errno == ENOENT ? DataFiles::ReadResult::missing() : ReadFailure(path, errno);
    DataFiles::ReadResult failed;
    if (clock_gettime(CLOCK_REALTIME, &file.lookedAt) != 0)
        file.lookedAt = {};
    if (fstat(file.fd, &file.status) != 0)
        failed = ReadFailure(path, errno);
    else if (!S_ISREG(file.status.st_mode))
        failed = ReadFailure(path, NotADataFile(file.status.st_mode));
    else
        return file;
    ::close(file.fd);
    return failed;
}

// The stamp of a file about to be read, when it vouches for what the read
// gets (StampVouches).
std::optional<FileStamp> VouchingStamp(const OpenedFile& file)
{
    const FileStamp stamp = StampOf(file.status);
    const std::int64_t lookedAt = std::int64_t(file.lookedAt.tv_sec) * 1000000000 + file.lookedAt.tv_nsec;
    return StampVouches(stamp, lookedAt) ? std::optional<FileStamp>(stamp) : std::nullopt;
}

// Reads an opened data file to its end, and closes it.
DataFiles::ReadResult ReadOpened(const fs::path& path, const OpenedFile& file)
{
    const int fd = file.fd;
    const auto fail = [fd](DataFiles::ReadResult result) {
        ::close(fd);
        return result;
    };
    const auto limit = static_cast<std::size_t>(LinuxDataFiles::MaxFileSize);
    if (static_cast<std::uint64_t>(file.status.st_size) > limit)
        return fail(ReadFailure(path, TooLarge()));
    // Taken before the read: a write during it moves the stamp on.
    const std::optional<FileStamp> stamp = VouchingStamp(file);

    // Room for the file as it is and a little more, so that a line appended
    // to the bytes read needs no second copy of them. The file's length is
    // only what it was: a file that grows meanwhile is read to its end.
    FileBytes bytes = FileBytes::ForRead(static_cast<std::size_t>(file.status.st_size) + 1 + 64 * 1024);
    for (;;) {
        if (bytes.size() == bytes.capacity()) {
            if (bytes.size() > limit)
                return fail(ReadFailure(path, TooLarge()));
            bytes.reserve(std::min(bytes.size() * 2 + 65536, limit + 1));
        }
        const ssize_t got = ::read(fd, bytes.end(), bytes.capacity() - bytes.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return fail(ReadFailure(path, errno));
        if (got == 0)
            break;
        bytes.grown(static_cast<std::size_t>(got));
    }
    ::close(fd);
    if (bytes.size() > limit)
        return ReadFailure(path, TooLarge());
    // A file that grew or shrank while it was read is no longer what the
    // stamp says.
    const bool asStamped = stamp && static_cast<std::int64_t>(bytes.size()) == stamp->size;
    return DataFiles::ReadResult::contents(std::move(bytes), asStamped ? stamp : std::nullopt);
}

DataFiles::ReadResult ReadDataFile(const fs::path& path)
{
    auto opened = OpenDataFile(path);
    if (auto* result = std::get_if<DataFiles::ReadResult>(&opened))
        return std::move(*result);
    return ReadOpened(path, std::get<OpenedFile>(opened));
}

// Whether every write to a file of this file system moves its stamp on: the
// local file systems that keep an inode-change time of their own, which no
// program can set. A network or FUSE file system may report a time its
// server made up or passed on (sshfs reports the modification time, which
// tools put back after a change), a synced folder's tool may restore the
// times it copies: there a file is read again at every save.
bool KeepsStamps(int fd)
{
    struct statfs system {};
    if (fstatfs(fd, &system) != 0)
        return false;
    switch (static_cast<unsigned long>(system.f_type)) {
    case EXT4_SUPER_MAGIC:   // ext2, ext3 and ext4 alike
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
        return true;
    default:
        return false;
    }
}
// An opened data file read a piece at a time, closed when the reader goes;
// as for a whole read, a file past MaxFileSize is refused.
class DataFilePieces final : public DataFiles::PieceReader {
public:
    DataFilePieces(fs::path path, int fd) : path_(std::move(path)), fd_(fd) {}
    DataFilePieces(const DataFilePieces&) = delete;
    DataFilePieces& operator=(const DataFilePieces&) = delete;
    ~DataFilePieces() override { ::close(fd_); }

    Piece read(char* into, std::size_t room) override
    {
        for (;;) {
            const ssize_t got = ::read(fd_, into, room);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return Piece::failure(ReadFailure(path_, errno));
            total_ += static_cast<std::uint64_t>(got);
            if (total_ > static_cast<std::uint64_t>(LinuxDataFiles::MaxFileSize))
                return Piece::failure(ReadFailure(path_, TooLarge()));
            return Piece::success(static_cast<std::size_t>(got));
        }
    }

private:
    fs::path path_;
    int fd_;
    std::uint64_t total_ = 0;
};

// The file as it is now, for a save that holds the folder's lock: when it is
// still the file `held` was read from, and its file system's stamps can say
// so, it is not read again.
DataFiles::ReadResult CurrentDataFile(const fs::path& path, const std::optional<DataFiles::HeldFile>& held)
{
    auto opened = OpenDataFile(path);
    if (auto* result = std::get_if<DataFiles::ReadResult>(&opened))
        return std::move(*result);
    OpenedFile& file = std::get<OpenedFile>(opened);
    // A network or FUSE file system answers fstat from what it last heard of
    // the file, and reads no further than the length it heard: a file
    // another machine or mount replaced since would be read short. Its
    // server is asked now.
    const bool keepsStamps = KeepsStamps(file.fd);
    if (!keepsStamps) {
        struct statx fresh {};
        if (statx(file.fd, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_BASIC_STATS, &fresh) == 0 && fstat(file.fd, &file.status) != 0) {
            ::close(file.fd);
            return ReadFailure(path, errno);
        }
    }
    if (held && keepsStamps && StampOf(file.status) == held->stamp) {
        ::close(file.fd);
        DataFiles::ReadResult now = DataFiles::ReadResult::contents({}, held->stamp);
        now.held = held->bytes;
        return now;
    }
    return ReadOpened(path, file);
}

std::string TemporaryPrefix(const fs::path& target)
{
    std::string prefix = target.filename().string();
    prefix.insert(0, 1, '.');
    prefix += '.';
    return prefix;
}

// A save killed part way (kill -9, power loss) leaves its temporary file
// behind, or the lock file's. Under the folder's lock no other save is under
// way, so every file of the temporaries' own pattern for this file is such a
// leftover (a lock file's being written elsewhere this moment only makes its
// writer make the lock file another way).
void RemoveStaleTemporaries(const fs::path& target)
{
    const std::string prefix = TemporaryPrefix(target);
    std::string lockPrefix = SaveLock::FileName;
    lockPrefix.insert(0, 1, '.');
    lockPrefix += '.';
    std::error_code ec;
    for (fs::directory_iterator it(target.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const auto hasPrefix = [&name](const std::string& start) {
            return name.size() == start.size() + 6 && name.compare(0, start.size(), start) == 0;
        };
        if (!hasPrefix(prefix) && !hasPrefix(lockPrefix))
            continue;
        const bool pattern = std::all_of(name.end() - 6, name.end(),
                                         [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
        std::error_code kind;
        if (pattern && it->is_regular_file(kind) && !it->is_symlink(kind))
            unlink(it->path().c_str());
    }
}

mode_t NewFileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

LinuxDataFiles::LinuxDataFiles(std::string startDir) : startDir_(std::move(startDir)) {}

void LinuxDataFiles::useFolder(std::string startDir)
{
    startDir_ = std::move(startDir);
}

std::string LinuxDataFiles::pathOf(const std::string& name) const
{
    return (fs::path(startDir_) / DataFileEntry(startDir_, name)).string();
}

DataFiles::ReadResult LinuxDataFiles::readPath(const std::string& path)
{
    return ReadDataFile(path);
}

DataFiles::ReadResult LinuxDataFiles::read(const std::string& name)
{
    return ReadDataFile(fs::path(startDir_) / DataFileEntry(startDir_, name));
}

DataFiles::FileInPieces LinuxDataFiles::readInPieces(const std::string& name)
{
    const fs::path path = fs::path(startDir_) / DataFileEntry(startDir_, name);
    auto opened = OpenDataFile(path);
    if (const auto* result = std::get_if<DataFiles::ReadResult>(&opened))
        return {{result->error}, false, nullptr};
    const OpenedFile& file = std::get<OpenedFile>(opened);
    if (file.status.st_size > LinuxDataFiles::MaxFileSize) {
        ::close(file.fd);
        return {{ReadFailure(path, TooLarge()).error}, false, nullptr};
    }
    return {{}, true, std::make_unique<DataFilePieces>(path, file.fd)};
}

DataFiles::SetAside LinuxDataFiles::setAside(const std::string& name, const std::string& asName)
{
    const fs::path from = fs::path(startDir_) / DataFileEntry(startDir_, name);
    constexpr int LastNumber = 999;
    for (int number = 1; number <= LastNumber; ++number) {
        const std::string candidate = number == 1 ? asName : asName + "." + std::to_string(number);
        const fs::path to = fs::path(startDir_) / candidate;
        // A rename that replaces nothing; where the file system has none, a
        // second link (which never replaces) and the old name's removal.
        int moved = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
        if (moved != 0 && (errno == EINVAL || errno == ENOSYS)) {
            moved = ::link(from.c_str(), to.c_str());
            if (moved == 0 && ::unlink(from.c_str()) != 0) {
                const int error = errno;
                ::unlink(to.c_str());
                errno = error;
                moved = -1;
            }
        }
        if (moved == 0)
            return {Result::success(), candidate};
        if (errno != EEXIST)
            return {Result::failure(Sentence("Could not rename " + from.string() + " to " + candidate + ": " + Reason(errno))), {}};
    }
    return {Result::failure(Sentence("Could not rename " + from.string() + ": " + asName + " and the " +
                                     std::to_string(LastNumber - 1) + " names numbered after it are taken")),
            {}};
}

Result LinuxDataFiles::replace(const std::string& name, std::string_view bytes)
{
    return save(name, nullptr, bytes, std::nullopt);
}

Result LinuxDataFiles::update(const std::string& name, const Change& change, const std::optional<HeldFile>& held)
{
    return save(name, &change, {}, held);
}

Result LinuxDataFiles::save(const std::string& name, const Change* change, std::string_view bytes,
                            const std::optional<HeldFile>& held)
{
    if (const int error = MakeFolder(startDir_); error != 0)
        return Result::failure("Could not make the folder " + startDir_ + " for " + name + ": " +
                               Sentence(error == ENOTDIR ? std::string("a file is in its way") : Reason(error)) + " Nothing was written.");
    // The file a link names is looked up again once its folder is locked: a
    // link changed while the lock was awaited names another file, whose own
    // folder is locked instead. The file read is the file written.
    const fs::path named = fs::path(startDir_) / DataFileEntry(startDir_, name);
    fs::path target = WrittenPath(named);
    SaveLock lock;
    for (int attempt = 0;; ++attempt) {
        if (const SaveLock::Outcome locked = lock.acquire(target.parent_path()); locked.error != 0)
            return Result::failure(LockFailure(target, locked));
        const fs::path now = WrittenPath(named);
        if (now == target)
            break;
        if (attempt == 3)
            return Result::failure(WriteFailure(target, "the link to it kept changing while Rivo saved"));
        lock.release();
        target = now;
    }
    const fs::path folder = target.parent_path();
    RemoveStaleTemporaries(target);

    // The new contents: `head`, bytes the file holds now, then `bytes`.
    std::string_view head;
    FileBytes changed;
    std::optional<ReadResult> now;
    if (change) {
        now = CurrentDataFile(target, held);
        const std::string_view current = now->current();
        if (Result refused = (*change)(*now, changed); !refused.ok())
            return refused;
        head = current.substr(0, std::min(now->kept, current.size()));
        bytes = changed;
        // A file that already holds exactly the new bytes is left as it is:
        // writing them again would cost a sync and change nothing. (A change
        // that moved the bytes read out wrote more than them.)
        if (now->found && now->current().size() == current.size() && head.size() + bytes.size() == current.size() &&
            current.substr(head.size()) == bytes)
            return Result::success();
    }
    struct stat old {};
    const bool exists = stat(target.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        return Result::failure(WriteFailure(target, EISDIR));
    if (exists && !S_ISREG(old.st_mode))
        return Result::failure(WriteFailure(target, NotADataFile(old.st_mode)));
    if (exists && IsWriteProtected(target, old))
        return Result::failure(WriteFailure(target, "the file is write-protected"));
    if (head.size() + bytes.size() > static_cast<std::size_t>(MaxFileSize))
        return Result::failure(WriteFailure(target, "it would be larger than the " + std::to_string(MaxFileSize / (1024 * 1024)) +
                                                        " MiB a data file may hold"));

    std::string temporary = (folder / (TemporaryPrefix(target) + "XXXXXX")).string();
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return Result::failure(WriteFailure(target, errno));

    auto fail = [&](int error) {
        ::close(fd);
        unlink(temporary.c_str());
        return Result::failure(WriteFailure(target, error));
    };
    if (exists) {
        if (fchmod(fd, old.st_mode & 07777) != 0)
            return fail(errno);
        (void)!fchown(fd, old.st_uid, old.st_gid);
    } else if (fchmod(fd, NewFileMode()) != 0) {
        return fail(errno);
    }
    if (!WriteAll(fd, head, bytes) || fsync(fd) != 0)
        return fail(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        return Result::failure(WriteFailure(target, error));
    }
    // A copy on another machine that judged this save's lock left behind
    // (a save that took minutes) may have taken it over: its save then
    // stands, and this one is not put in its place.
    if (!lock.stillHeld()) {
        unlink(temporary.c_str());
        return Result::failure(WriteFailure(target, "another copy of Rivo took over its lock meanwhile"));
    }
    if (rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        return Result::failure(WriteFailure(target, error));
    }
    // The rename itself is made durable with the folder.
    fsync(lock.folderFd());
    return Result::success();
}

std::vector<std::string> LinuxDataFiles::conflictCopies()
{
    // A folder of many files is looked at no further than this; a sync
    // tool's copies are a few.
    constexpr int MaxEntries = 100'000;
    constexpr std::size_t MaxCopies = 50;
    std::vector<std::string> copies;
    std::error_code ec;
    int seen = 0;
    const fs::path folder = startDir_.empty() ? fs::path(".") : fs::path(startDir_);
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end && ++seen <= MaxEntries && copies.size() < MaxCopies;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code kind;
        if (IsConflictCopyName(name) && it->is_regular_file(kind))
            copies.push_back(name);
    }
    std::sort(copies.begin(), copies.end());
    return copies;
}

std::vector<std::string> LinuxDataFiles::conflictCopiesToTell()
{
    const std::vector<std::string> copies = conflictCopies();
    const std::string records = LaunchRecordFolder();
    if (copies.empty() || records.empty())
        return copies;
    const fs::path told = fs::path(records) / "told-conflict-copies";
    std::set<std::string> before;
    {
        std::ifstream in(told, std::ios::binary);
        std::string line;
        for (int lines = 0; lines < 10'000 && std::getline(in, line); ++lines)
            before.insert(line);
    }
    std::vector<std::string> fresh;
    std::string noted;
    for (const std::string& copy : copies) {
        const std::string line = (fs::path(startDir_) / copy).string();
        if (line.find('\n') != std::string::npos || before.count(line) != 0)
            continue;
        fresh.push_back(copy);
        noted += line + '\n';
    }
    if (!noted.empty()) {
        const int fd = ::open(told.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) {
            (void)!::write(fd, noted.data(), noted.size());
            ::close(fd);
        }
    }
    return fresh;
}

} // namespace rivo
