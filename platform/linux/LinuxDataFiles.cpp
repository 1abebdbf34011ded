// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinuxDataFiles.h"

#include "base/Sentence.h"

#include "DriveTable.h"
#include "base/FileStamp.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>
#include <variant>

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

// A rename would replace a file that its owner made read-only, where writing
// it in place would have failed; the replacement refuses it the same way. A
// read-only disk is left to the write itself, which names it.
bool IsWriteProtected(const fs::path& file, const struct stat& status)
{
    return (status.st_mode & 0222) == 0 || (access(file.c_str(), W_OK) != 0 && errno != EROFS);
}

// Written a mebibyte at a time: one write of the whole of a large file
// takes several times as long as the same bytes in such pieces. Each piece
// is sent on to the disk as soon as it is written, so the disk writes while
// the next piece is copied, and the sync that follows has less left to wait
// for.
bool WriteAll(int fd, std::string_view head, std::string_view tail)
{
    constexpr std::size_t Piece = 1024 * 1024;
    off_t written = 0;
    off_t sent = 0;
    for (std::string_view bytes : {head, tail}) {
        while (!bytes.empty()) {
            const ssize_t got = write(fd, bytes.data(), std::min(bytes.size(), Piece));
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            bytes.remove_prefix(static_cast<std::size_t>(got));
            written += got;
            if (written - sent >= static_cast<off_t>(Piece)) {
                // Only a start: the sync still waits for every byte.
                (void)sync_file_range(fd, sent, written - sent, SYNC_FILE_RANGE_WRITE);
                sent = written;
            }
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

// The file as it is now, for a save that holds the folder's lock: when it is
// still the file `held` was read from, it is not read again.
DataFiles::ReadResult CurrentDataFile(const fs::path& path, const std::optional<DataFiles::HeldFile>& held)
{
    auto opened = OpenDataFile(path);
    if (auto* result = std::get_if<DataFiles::ReadResult>(&opened))
        return std::move(*result);
    const OpenedFile& file = std::get<OpenedFile>(opened);
    if (held && StampOf(file.status) == held->stamp) {
        ::close(file.fd);
        DataFiles::ReadResult now = DataFiles::ReadResult::contents({}, held->stamp);
        now.held = held->bytes;
        return now;
    }
    return ReadOpened(path, file);
}

// Every save in a folder holds this lock on the folder itself, so no two
// copies of the program write its data files at once (nor read one to change
// it while another writes it). A lock file would be one more file beside the
// user's; the folder is there anyway.
class FolderLock {
public:
    static constexpr auto Patience = std::chrono::seconds(10);

    // 0, or the errno that stopped it (EWOULDBLOCK: another copy kept the
    // lock all the while).
    int acquire(const fs::path& folder)
    {
        fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0)
            return errno;
        const auto deadline = std::chrono::steady_clock::now() + Patience;
        while (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR)
                return errno;
            if (std::chrono::steady_clock::now() >= deadline)
                return EWOULDBLOCK;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return 0;
    }
    [[nodiscard]] int fd() const { return fd_; }
    void release()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

    FolderLock() = default;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock() { release(); }

private:
    int fd_ = -1;
};

// The cached pages of the file a save replaces are let go by a thread of
// their own while the new file is written and synced: the rename would
// otherwise free them itself once the sync is over, a millisecond for a few
// mebibytes. Only the cache goes; the file stays whole until the rename.
class OldPagesRelease {
public:
    static constexpr off_t WorthAThread = 1024 * 1024;

    explicit OldPagesRelease(const fs::path& file)
    {
        fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        struct stat status {};
        if (fd_ < 0 || fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < WorthAThread) {
            finish();
            return;
        }
        try {
            thread_ = std::thread([fd = fd_] { (void)posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED); });
        } catch (const std::system_error&) {
            finish();
        }
    }
    // Before the rename, so that the file's last reference goes there.
    void finish()
    {
        if (thread_.joinable())
            thread_.join();
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
    OldPagesRelease(const OldPagesRelease&) = delete;
    OldPagesRelease& operator=(const OldPagesRelease&) = delete;
    ~OldPagesRelease() { finish(); }

private:
    int fd_ = -1;
    std::thread thread_;
};

std::string TemporaryPrefix(const fs::path& target)
{
    return "." + target.filename().string() + ".";
}

// A save killed part way (kill -9, power loss) leaves its temporary file
// behind. Under the folder's lock no other save is under way, so every file
// of the temporaries' own pattern for this file is such a leftover.
void RemoveStaleTemporaries(const fs::path& target)
{
    const std::string prefix = TemporaryPrefix(target);
    std::error_code ec;
    for (fs::directory_iterator it(target.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const bool pattern = std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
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

DataFiles::ReadResult LinuxDataFiles::read(const std::string& name)
{
    return ReadDataFile(fs::path(startDir_) / DataFileEntry(startDir_, name));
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
    FolderLock lock;
    for (int attempt = 0;; ++attempt) {
        if (const int error = lock.acquire(target.parent_path()); error != 0)
            return Result::failure(WriteFailure(target, error == EWOULDBLOCK ? "another copy of Rivo kept saving there for 10 seconds"
                                                                              : Reason(error)));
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
    std::optional<OldPagesRelease> oldPages;
    if (exists)
        oldPages.emplace(target);
    if (!WriteAll(fd, head, bytes) || fsync(fd) != 0)
        return fail(errno);
    if (oldPages)
        oldPages->finish();
    if (::close(fd) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        return Result::failure(WriteFailure(target, error));
    }
    if (rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        return Result::failure(WriteFailure(target, error));
    }
    // The rename itself is made durable with the folder.
    fsync(lock.fd());
    return Result::success();
}

} // namespace rivo
