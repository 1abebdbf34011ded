// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the editor reads of a disc to propose its entry: a root file's first
// bytes, whether a path names a file and how the Find dialogs would store
// it, and the Joliet label. The root folder answers where the drive has one
// (a mounted disc or a folder drive: what a file dialog shows), else the
// ISO 9660 volume of the medium. Files are only read, never opened as
// anything else: a FIFO or device named like a disc's file is not read.

#include "disc/IsoDiscFiles.h"
#include "LinuxFileSystem.h"
#include "disc/MediumSource.h"
#include "MountTable.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace rivo {

namespace fs = std::filesystem;

namespace {

std::optional<char> RootLetter(const std::string& root)
{
    const std::optional<DrivePathParts> parts = SplitDrivePath(root);
    if (!parts || !parts->components.empty())
        return std::nullopt;
    return parts->letter;
}

// The drive's root folder, when it has one that exists.
std::optional<std::string> RootFolderOf(const DriveTable& drives, char letter)
{
    const std::optional<Drive> drive = drives.drive(letter);
    std::error_code ec;
    if (!drive || drive->rootFolder.empty() || !fs::is_directory(drive->rootFolder, ec))
        return std::nullopt;
    return drive->rootFolder;
}

std::string DrivePathOf(char letter, const std::vector<std::string>& components)
{
    std::string path = std::string(1, letter) + ":";
    for (const std::string& component : components)
        path += "\\" + component;
    return path;
}

// At most maxBytes of a regular file; nullopt for anything else.
std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t maxBytes)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    std::optional<std::string> bytes;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        std::string data(std::min<std::size_t>(maxBytes, static_cast<std::size_t>(st.st_size)), '\0');
        std::size_t done = 0;
        while (done < data.size()) {
            const ssize_t got = ::read(fd, data.data() + done, data.size() - done);
            if (got <= 0)
                break;
            done += static_cast<std::size_t>(got);
        }
        data.resize(done);
        bytes = std::move(data);
    }
    ::close(fd);
    return bytes;
}

bool IsRegularFile(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

LinuxFileSystem::MediumFiles* LinuxFileSystem::mediumFiles(char letter)
{
    if (auto known = media_.find(letter); known != media_.end())
        return known->second.get();
    auto medium = std::make_unique<MediumFiles>();
    std::string source;
    if (const std::optional<Drive> drive = drives_.drive(letter)) {
        source = drive->mediumSource;
        // A disc mounted at the root folder without a medium of its own: the
        // device mounted there.
        if (source.empty() && !drive->rootFolder.empty()) {
            const MountTable mounts = MountTable::read();
            const MountEntry* mount = mounts.atMountPoint(drive->rootFolder);
            if (mount && (mount->type == "iso9660" || mount->type == "udf"))
                source = mount->source;
        }
    }
    if (!source.empty())
        medium->blocks = OpenBlockSource(source);
    if (medium->blocks) {
        medium->files.emplace(*medium->blocks);
        if (!medium->files->valid())
            medium->files.reset();
    }
    return media_.emplace(letter, std::move(medium)).first->second.get();
}

std::string LinuxFileSystem::jolietLabel(const std::string& root)
{
    const std::optional<char> letter = RootLetter(root);
    if (!letter)
        return "";
    const MediumFiles* medium = mediumFiles(*letter);
    return medium && medium->files ? medium->files->jolietLabel() : "";
}

std::optional<std::string> LinuxFileSystem::readRootFile(const std::string& root, const std::string& name,
                                                         std::size_t maxBytes)
{
    const std::optional<char> letter = RootLetter(root);
    if (!letter || name.empty() || name.find_first_of("\\/") != std::string::npos)
        return std::nullopt;
    if (RootFolderOf(drives_, *letter)) {
        const std::optional<std::string> native = drives_.resolvePath(DrivePathOf(*letter, {name}));
        return native ? ReadRegularFile(*native, maxBytes) : std::nullopt;
    }
    MediumFiles* medium = mediumFiles(*letter);
    if (!medium || !medium->files)
        return std::nullopt;
    const std::optional<IsoDiscFiles::File> file = medium->files->find({name});
    return file ? medium->files->read(*file, maxBytes) : std::nullopt;
}

std::optional<std::string> LinuxFileSystem::storedPathOnDisc(const std::string& root,
                                                             const std::vector<std::string>& components)
{
    const std::optional<char> letter = RootLetter(root);
    if (!letter || components.empty())
        return std::nullopt;
    for (const std::string& component : components)
        if (component.empty() || component == "." || component == ".." ||
            component.find_first_of("\\/") != std::string::npos)
            return std::nullopt;
    if (RootFolderOf(drives_, *letter)) {
        const std::optional<std::string> native = drives_.resolvePath(DrivePathOf(*letter, components));
        if (!native || !IsRegularFile(*native))
            return std::nullopt;
        return drives_.drivePathOf(*native);
    }
    MediumFiles* medium = mediumFiles(*letter);
    if (!medium || !medium->files)
        return std::nullopt;
    const std::optional<IsoDiscFiles::File> file = medium->files->find(components);
    if (!file)
        return std::nullopt;
    return DrivePathOf(*letter, file->names);
}

} // namespace rivo
