// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/services/FileSystem.h"
#include "DriveTable.h"
#include "disc/IsoDiscFiles.h"
#include "disc/MediumSource.h"

#include <map>
#include <memory>

namespace rivo {

// Volume label and root files from the ISO 9660 volume when the drive's
// medium is an ISO 9660 device or image, else from its root folder, each
// drive read once for the whole run (the editor asks again for the same
// disc); current directory through the drive table.
class LinuxFileSystem : public FileSystem {
public:
    explicit LinuxFileSystem(const DriveTable& drives);
    ~LinuxFileSystem() override;

    std::optional<std::string> volumeLabel(const std::string& root) override;
    std::optional<std::vector<std::string>> rootFileNames(const std::string& root) override;
    std::optional<std::int64_t> fileSize(const std::string& path) override;
    // LinuxDiscFiles.cpp: from the root folder where the drive has one (what
    // the Find dialogs show), else from the ISO 9660 volume of its medium.
    std::string jolietLabel(const std::string& root) override;
    std::optional<std::string> readRootFile(const std::string& root, const std::string& name,
                                            std::size_t maxBytes) override;
    std::optional<std::string> storedPathOnDisc(const std::string& root,
                                                const std::vector<std::string>& components) override;
    // A drive root's sizes as its listing holds them, without a look-up by name.
    std::optional<std::int64_t> rootFilesSize(const std::string& root) override;
    std::string currentDirectory() override;
    std::string storedPath(const std::string& nativePath) override;
    bool makeDriveCurrent(const std::string& path) override;
    bool makeDirectoryCurrent(const std::string& path) override;

    // Whether the drive's medium holds an ISO 9660 volume, read as for
    // identification (and kept for it, so the medium is read once).
    [[nodiscard]] bool hasMediumVolume(char letter);

private:
    // What a drive's root holds, read once per run: from the ISO 9660 volume
    // of its medium, else from its root folder.
    struct RootContents;
    [[nodiscard]] RootContents* contents(char letter);
    // The same with a medium's names listed too, read on the first call.
    [[nodiscard]] const RootContents* listed(char letter);

    // A drive's medium read by path, opened once per run.
    struct MediumFiles {
        std::unique_ptr<IsoBlockSource> blocks;
        std::optional<IsoDiscFiles> files;   // nullopt: the medium holds no ISO 9660 volume
    };
    [[nodiscard]] MediumFiles* mediumFiles(char letter);

    const DriveTable& drives_;
    std::map<char, std::unique_ptr<RootContents>> contents_;
    std::map<char, std::unique_ptr<MediumFiles>> media_;
};

} // namespace rivo
