// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinuxFileSystem.h"

#include "MountTable.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <unordered_map>

namespace rivo {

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

std::string FoldedName(std::string name)
{
    for (char& c : name)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return name;
}

// The files of a drive's root, found by name as the drive's own file system
// finds them: the exact name, else the first name in byte order that differs
// only in case.
class RootListing {
public:
    explicit RootListing(std::vector<IsoFileEntry> files) : files_(std::move(files)) {}

    [[nodiscard]] const std::vector<IsoFileEntry>& files() const { return files_; }

    [[nodiscard]] const IsoFileEntry* find(const std::string& name) const
    {
        // Sizes are asked for in the listing's order, so the file after the
        // last one found is tried before any index.
        if (next_ < files_.size() && files_[next_].name == name)
            return &files_[next_++];
        buildIndex();
        const IsoFileEntry* found = nullptr;
        if (auto it = exact_.find(name); it != exact_.end())
            found = &files_[it->second];
        else if (auto folded = folded_.find(FoldedName(name)); folded != folded_.end())
            found = &files_[folded->second];
        if (found)
            next_ = static_cast<std::size_t>(found - files_.data()) + 1;
        return found;
    }

private:
    void buildIndex() const
    {
        if (indexed_)
            return;
        exact_.reserve(files_.size());
        folded_.reserve(files_.size());
        for (std::size_t i = 0; i < files_.size(); ++i) {
            exact_.try_emplace(files_[i].name, i);
            const auto [it, added] = folded_.try_emplace(FoldedName(files_[i].name), i);
            if (!added && files_[i].name < files_[it->second].name)
                it->second = i;
        }
        indexed_ = true;
    }

    std::vector<IsoFileEntry> files_;
    // Built on the first look-up out of order.
    mutable std::size_t next_ = 0;
    mutable bool indexed_ = false;
    mutable std::unordered_map<std::string, std::size_t> exact_;
    mutable std::unordered_map<std::string, std::size_t> folded_;
};

// Wine keeps a folder drive's label and serial number in these files of
// its root; they are no files of the disc.
constexpr const char* WineLabelFile = ".windows-label";
constexpr const char* WineSerialFile = ".windows-serial";
constexpr std::size_t WineLabelBytes = 255;

// The label Wine gives a folder drive: the first line of its .windows-label
// (of the first 255 bytes, as Wine reads them), a leading UTF-8 byte-order
// mark and trailing blanks removed; "" when there is none.
std::string WineLabelOf(const std::string& folder)
{
    const std::string path = folder + "/" + WineLabelFile;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return "";
    struct stat st {};
    std::string label;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        char buffer[WineLabelBytes];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got > 0)
            label.assign(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    // An editor's UTF-8 byte-order mark is no part of the label.
    if (label.starts_with("\xEF\xBB\xBF"))
        label.erase(0, 3);
    label.erase(std::min(label.size(), label.find_first_of("\r\n")));
    label.erase(label.find_last_not_of(" \t") + 1);
    return label;
}

// The entries directly in a folder that are not folders, as an ISO 9660
// image of it records them: a regular file with its length, anything else
// (a symbolic link, whatever it points to) with length 0, Wine's label and
// serial files left out. Names are taken whole, "\" included.
std::optional<std::vector<IsoFileEntry>> FilesInFolder(const std::string& folder)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return std::nullopt;
    std::vector<IsoFileEntry> files;
    const int fd = dirfd(dir);
    errno = 0;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || entry->d_type == DT_DIR || name == WineLabelFile || name == WineSerialFile)
            continue;
        std::int64_t size = 0;
        if (entry->d_type == DT_REG || entry->d_type == DT_UNKNOWN) {
            struct stat st {};
            if (fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(st.st_mode))
                continue;
            if (S_ISREG(st.st_mode))
                size = static_cast<std::int64_t>(st.st_size);
        }
        files.push_back({name, size});
        errno = 0;
    }
    const bool failed = errno != 0;
    closedir(dir);
    if (failed)
        return std::nullopt;
    return files;
}

std::optional<std::vector<std::string>> NamesOf(const std::vector<IsoFileEntry>& files)
{
    std::vector<std::string> names;
    names.reserve(files.size());
    for (const IsoFileEntry& file : files)
        names.push_back(file.name);
    return names;
}

// Only optical file systems are worth reading as ISO 9660; other devices
// are left alone.
std::string LabelOfFolder(const std::string& folder)
{
    const MountTable mounts = MountTable::read();
    const MountEntry* mount = mounts.atMountPoint(folder);
    if (!mount || (mount->type != "iso9660" && mount->type != "udf"))
        return "";
    const std::optional<IsoVolume> volume = ReadIsoVolume(mount->source);
    return volume ? volume->label : "";
}

} // namespace

struct LinuxFileSystem::RootContents {
    bool fromMedium = false;          // the medium's ISO 9660 volume, not the root folder
    std::optional<std::string> label; // nullopt: the label cannot be read
    std::optional<RootListing> files; // nullopt: the root cannot be listed (or, on a medium, is not yet)
    std::optional<std::int64_t> filesSize; // a medium's files' sizes added up; nullopt: not readable
    std::string mediumSource;
};

LinuxFileSystem::LinuxFileSystem(const DriveTable& drives) : drives_(drives) {}

LinuxFileSystem::~LinuxFileSystem() = default;

LinuxFileSystem::RootContents* LinuxFileSystem::contents(char letter)
{
    const char key = letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
    if (auto cached = contents_.find(key); cached != contents_.end())
        return cached->second.get();
    const std::optional<Drive> drive = drives_.drive(key);
    if (!drive)
        return nullptr;

    auto contents = std::make_unique<RootContents>();
    std::optional<IsoVolume> volume;
    // Identification needs the sizes alone; the names are read when asked for.
    if (!drive->mediumSource.empty())
        volume = ReadIsoVolume(drive->mediumSource, IsoListing::SizesOnly);
    if (volume) {
        contents->fromMedium = true;
        contents->mediumSource = drive->mediumSource;
        contents->label = std::move(volume->label);
        contents->filesSize = volume->rootFilesSize;
        if (volume->rootFiles)
            contents->files.emplace(std::move(*volume->rootFiles));
    } else {
        std::error_code ec;
        if (!drive->rootFolder.empty() && fs::is_directory(drive->rootFolder, ec)) {
            contents->label = LabelOfFolder(drive->rootFolder);
            if (contents->label->empty())
                contents->label = WineLabelOf(drive->rootFolder);
        }
        if (const std::optional<std::string> folder = drives_.resolvePath(std::string(1, key) + ":\\"))
            if (std::optional<std::vector<IsoFileEntry>> files = FilesInFolder(*folder))
                contents->files.emplace(std::move(*files));
    }
    return contents_.emplace(key, std::move(contents)).first->second.get();
}

const LinuxFileSystem::RootContents* LinuxFileSystem::listed(char letter)
{
    RootContents* drive = contents(letter);
    if (drive && drive->fromMedium && !drive->files && drive->filesSize) {
        if (std::optional<IsoVolume> volume = ReadIsoVolume(drive->mediumSource, IsoListing::Names);
            volume && volume->rootFiles)
            drive->files.emplace(std::move(*volume->rootFiles));
    }
    return drive;
}

bool LinuxFileSystem::hasMediumVolume(char letter)
{
    const RootContents* drive = contents(letter);
    return drive && drive->fromMedium;
}

std::optional<std::string> LinuxFileSystem::volumeLabel(const std::string& root)
{
    if (root.starts_with('/')) {
        std::error_code ec;
        if (!fs::is_directory(root, ec))
            return std::nullopt;
        const std::string label = LabelOfFolder(root);
        return label.empty() ? WineLabelOf(root) : label;
    }
    if (!IsDriveRoot(root))
        return std::nullopt;
    const RootContents* drive = contents(root[0]);
    return drive ? drive->label : std::nullopt;
}

std::optional<std::vector<std::string>> LinuxFileSystem::rootFileNames(const std::string& root)
{
    if (IsDriveRoot(root)) {
        const RootContents* drive = listed(root[0]);
        if (!drive || !drive->files)
            return std::nullopt;
        return NamesOf(drive->files->files());
    }
    const std::optional<std::string> folder = drives_.resolvePath(root);
    if (!folder)
        return std::nullopt;
    const std::optional<std::vector<IsoFileEntry>> files = FilesInFolder(*folder);
    return files ? NamesOf(*files) : std::nullopt;
}

std::optional<std::int64_t> LinuxFileSystem::fileSize(const std::string& path)
{
    const std::string name = path.size() > 2 && path[1] == ':' ? AfterRoot(path) : "";
    if (!name.empty()) {
        if (const RootContents* drive = listed(path[0]); drive && drive->files) {
            // A root file's name may hold "\": it is looked up whole first.
            if (const IsoFileEntry* file = drive->files->find(name))
                return file->size;
            // Below the root of a medium only a mounted one can answer.
            const std::optional<DrivePathParts> parts = SplitDrivePath(path);
            if (drive->fromMedium && parts && parts->components.size() == 1)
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

std::optional<std::int64_t> LinuxFileSystem::rootFilesSize(const std::string& root)
{
    if (!IsDriveRoot(root))
        return rootFilesSizeByName(root);
    const RootContents* drive = contents(root[0]);
    if (drive && drive->fromMedium)
        return drive->filesSize;
    if (!drive || !drive->files)
        return std::nullopt;
    std::int64_t sum = 0;
    for (const IsoFileEntry& file : drive->files->files())
        sum += file.size;
    return sum;
}

std::string LinuxFileSystem::currentDirectory()
{
    std::error_code ec;
    const fs::path current = fs::current_path(ec);
    return ec ? "" : current.string();
}

std::string LinuxFileSystem::storedPath(const std::string& nativePath)
{
    return drives_.drivePathOf(nativePath).value_or(nativePath);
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

} // namespace rivo
