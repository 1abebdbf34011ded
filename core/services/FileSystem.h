// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rivo {

// Files and directories as the program sees them: drive-letter paths
// ("E:\", "E:\GAMES\RUN.EXE") or native paths ("/home/me"). A query on a
// drive that does not exist fails (nullopt / false).
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Volume label of a drive root such as "E:\"; "" when the disc has none.
    [[nodiscard]] virtual std::optional<std::string> volumeLabel(const std::string& root) = 0;
    // Names of the files directly in a root directory, as "*.*" matches them:
    // hidden and system files included, directories and the label left out.
    [[nodiscard]] virtual std::optional<std::vector<std::string>> rootFileNames(const std::string& root) = 0;
    // Length in bytes of a file given by full path (root + name).
    [[nodiscard]] virtual std::optional<std::int64_t> fileSize(const std::string& path) = 0;
    // The lengths of the files rootFileNames lists, added up (each name's
    // fileSize); nullopt when the root cannot be listed. A file system that
    // holds the sizes with the listing adds them up without the names.
    [[nodiscard]] virtual std::optional<std::int64_t> rootFilesSize(const std::string& root) = 0;

    // What the editor reads of a disc to propose a new entry for it. Only
    // files are read: nothing on the disc is run or opened.
    // The Joliet volume label of the disc at a drive root; "" when it has none.
    [[nodiscard]] virtual std::string jolietLabel(const std::string& root) = 0;
    // At most maxBytes of a file directly in a drive root, its name found
    // without regard to case; nullopt when there is none.
    [[nodiscard]] virtual std::optional<std::string> readRootFile(const std::string& root, const std::string& name,
                                                                  std::size_t maxBytes) = 0;
    // A file below a drive root by its path components, each found without
    // regard to case, as storedPath names it ("E:\Setup\SETUP.EXE", as the
    // Find dialogs store the same file); nullopt when the path names nothing
    // or a folder.
    [[nodiscard]] virtual std::optional<std::string> storedPathOnDisc(const std::string& root,
                                                                      const std::vector<std::string>& components) = 0;

    // The process's current directory, as a native path.
    [[nodiscard]] virtual std::string currentDirectory() = 0;
    // A native path as a stored command names it: in drive-letter form
    // ("E:\SETUP\RUN.EXE") when it lies on a drive, else as it stands.
    [[nodiscard]] virtual std::string storedPath(const std::string& nativePath) = 0;
    // Makes the drive named by the path's first character current (its root).
    virtual bool makeDriveCurrent(const std::string& path) = 0;
    // Makes a path the current directory ("E:" alone is the drive's root).
    virtual bool makeDirectoryCurrent(const std::string& path) = 0;

protected:
    // rootFilesSize as the listing and each name's fileSize give it.
    [[nodiscard]] std::optional<std::int64_t> rootFilesSizeByName(const std::string& root)
    {
        const std::optional<std::vector<std::string>> names = rootFileNames(root);
        if (!names)
            return std::nullopt;
        std::int64_t sum = 0;
        for (const std::string& name : *names)
            sum += fileSize(root + name).value_or(0);
        return sum;
    }
};

} // namespace rivo
