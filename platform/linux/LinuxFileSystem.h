#pragma once

#include "platform/FileSystem.h"
#include "platform/linux/DriveTable.h"
#include "platform/linux/MediumSource.h"

#include <map>

// Volume label and root files through libiso9660 when the drive's medium is
// an ISO 9660 device or image, else from its root folder; current directory
// through the drive table.
class LinuxFileSystem : public FileSystem {
public:
    explicit LinuxFileSystem(const DriveTable& drives);

    std::optional<std::string> volumeLabel(const std::string& root) override;
    std::optional<std::vector<std::string>> rootFileNames(const std::string& root) override;
    std::optional<std::int64_t> fileSize(const std::string& path) override;
    std::string currentDirectory() override;
    bool makeDriveCurrent(const std::string& path) override;
    bool makeDirectoryCurrent(const std::string& path) override;

private:
    // The ISO 9660 volume on the drive's medium, read again when `fresh`,
    // else the one read last for that drive.
    [[nodiscard]] std::optional<IsoVolume> isoVolume(const Drive& drive, bool fresh);

    const DriveTable& drives_;
    std::map<char, IsoVolume> isoVolumes_;
};
