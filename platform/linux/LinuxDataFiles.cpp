#include "LinuxDataFiles.h"

#include "DriveTable.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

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

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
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

mode_t NewFileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

LinuxDataFiles::LinuxDataFiles(const std::string& startDir) : startDir_(startDir) {}

DataFiles::ReadResult LinuxDataFiles::read(const std::string& name)
{
    const fs::path path = fs::path(startDir_) / DataFileEntry(startDir_, name);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return ReadResult::missing();
        return ReadResult::failed("Could not read " + path.string() + ": " + std::strerror(errno) + ".");
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            return ReadResult::failed("Could not read " + path.string() + ": " + std::strerror(error) + ".");
        }
        if (got == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return ReadResult::contents(std::move(bytes));
}

Result LinuxDataFiles::replace(const std::string& name, std::string_view bytes)
{
    if (const int error = MakeFolder(startDir_); error != 0)
        return Result::failure("Could not make the folder " + startDir_ + " for " + name + ": " +
                                    (error == ENOTDIR ? std::string("a file is in its way") : Reason(error)) +
                                    ". Nothing was written.");
    const fs::path target = WrittenPath(fs::path(startDir_) / DataFileEntry(startDir_, name));
    const fs::path folder = target.parent_path();

    struct stat old {};
    const bool exists = stat(target.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        return Result::failure(WriteFailure(target, EISDIR));
    if (exists && IsWriteProtected(target, old))
        return Result::failure(WriteFailure(target, "the file is write-protected"));

    std::string temporary = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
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
    if (!WriteAll(fd, bytes) || fsync(fd) != 0)
        return fail(errno);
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
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        fsync(folderFd);
        ::close(folderFd);
    }
    return Result::success();
}
