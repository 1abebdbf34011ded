#include "LinuxFileSystem.h"

#include "MountTable.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

bool IsDriveRoot(const std::string& path)
{
    const std::optional<DrivePathParts> parts = SplitDrivePath(path);
    return parts && parts->components.empty();
}

// The text after "X:" and its separators: the file name in "E:\NAME".
std::string AfterRoot(const std::string& path)
{
    const std::size_t start = path.find_first_not_of("\\/", 2);
    return start == std::string::npos ? "" : path.substr(start);
}

std::optional<std::vector<std::string>> RegularFilesIn(const std::string& folder)
{
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec)
        return std::nullopt;
    std::vector<std::string> names;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError))
            names.push_back(it->path().filename().string());
    }
    if (ec)
        return std::nullopt;
    return names;
}

// Only optical file systems are worth reading as ISO 9660; other devices
// are left alone.
std::string LabelOfFolder(const std::string& folder)
{
    const MountTable mounts = MountTable::Read();
    const MountEntry* mount = mounts.atMountPoint(folder);
    if (!mount || (mount->type != "iso9660" && mount->type != "udf"))
        return "";
    const std::optional<IsoVolume> volume = ReadIsoVolume(mount->source);
    return volume ? volume->label : "";
}

} // namespace

LinuxFileSystem::LinuxFileSystem(const DriveTable& drives) : drives_(drives) {}

std::optional<IsoVolume> LinuxFileSystem::isoVolume(const Drive& drive, bool fresh)
{
    if (drive.mediumSource.empty())
        return std::nullopt;
    if (!fresh) {
        auto cached = isoVolumes_.find(drive.letter);
        if (cached != isoVolumes_.end())
            return cached->second;
    }
    std::optional<IsoVolume> volume = ReadIsoVolume(drive.mediumSource);
    if (volume)
        isoVolumes_[drive.letter] = *volume;
    else
        isoVolumes_.erase(drive.letter);
    return volume;
}

std::optional<std::string> LinuxFileSystem::volumeLabel(const std::string& root)
{
    if (root.starts_with('/')) {
        std::error_code ec;
        if (!fs::is_directory(root, ec))
            return std::nullopt;
        return LabelOfFolder(root);
    }
    if (!IsDriveRoot(root))
        return std::nullopt;
    const std::optional<Drive> drive = drives_.drive(root[0]);
    if (!drive)
        return std::nullopt;
    if (std::optional<IsoVolume> volume = isoVolume(*drive, true))
        return volume->label;
    std::error_code ec;
    if (drive->rootFolder.empty() || !fs::is_directory(drive->rootFolder, ec))
        return std::nullopt;
    return LabelOfFolder(drive->rootFolder);
}

std::optional<std::vector<std::string>> LinuxFileSystem::rootFileNames(const std::string& root)
{
    if (IsDriveRoot(root)) {
        const std::optional<Drive> drive = drives_.drive(root[0]);
        if (!drive)
            return std::nullopt;
        if (std::optional<IsoVolume> volume = isoVolume(*drive, true)) {
            if (!volume->rootFiles)
                return std::nullopt;
            std::vector<std::string> names;
            for (const IsoFileEntry& file : *volume->rootFiles)
                names.push_back(file.name);
            return names;
        }
    }
    const std::optional<std::string> folder = drives_.resolvePath(root);
    if (!folder)
        return std::nullopt;
    return RegularFilesIn(*folder);
}

std::optional<std::int64_t> LinuxFileSystem::fileSize(const std::string& path)
{
    const std::optional<DrivePathParts> parts = SplitDrivePath(path);
    const std::optional<Drive> drive = parts ? drives_.drive(parts->letter) : std::nullopt;
    if (drive && !parts->components.empty()) {
        std::optional<IsoVolume> volume = isoVolume(*drive, false);
        if (volume && volume->rootFiles) {
            const std::string name = AfterRoot(path);
            const IsoFileEntry* match = nullptr;
            for (const IsoFileEntry& file : *volume->rootFiles) {
                if (file.name == name)
                    return file.size;
                if (!match && EqualIgnoringCase(file.name, name))
                    match = &file;
            }
            if (match)
                return match->size;
            // Below the root only a mounted medium can answer.
            if (parts->components.size() == 1)
                return std::nullopt;
        }
    }
    const std::optional<std::string> native = drives_.resolvePath(path);
    if (!native)
        return std::nullopt;
    struct stat st {};
    if (stat(native->c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return static_cast<std::int64_t>(st.st_size);
}

std::string LinuxFileSystem::currentDirectory()
{
    std::error_code ec;
    const fs::path current = fs::current_path(ec);
    return ec ? "" : current.string();
}

bool LinuxFileSystem::makeDriveCurrent(const std::string& path)
{
    // A native path names no drive: there is nothing to change before the
    // directory itself is made current.
    if (path.starts_with('/'))
        return true;
    if (path.size() < 2 || path[1] != ':')
        return false;
    const std::optional<std::string> root = drives_.resolvePath(path.substr(0, 2));
    return root && chdir(root->c_str()) == 0;
}

bool LinuxFileSystem::makeDirectoryCurrent(const std::string& path)
{
    const std::optional<std::string> native = drives_.resolvePath(path);
    return native && chdir(native->c_str()) == 0;
}
