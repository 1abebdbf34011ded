// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "MediumPresence.h"

#include "disc/MediumSource.h"
#include "MountTable.h"

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace rivo {

namespace fs = std::filesystem;

// Tells whether a source holds a medium now and where that medium is mounted, asking the system
// anew on each call and keeping nothing. An optical drive that cannot be opened, or whose status
// call fails, counts as holding one.
bool HasMedium(const std::string& source)
{
    switch (ClassifyMedium(source)) {
    case MediumKind::DiscImage:
    case MediumKind::OtherDevice:
        return true;
    case MediumKind::OpticalDevice: {
        const int fd = ::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return true;
        const int status = ioctl(fd, CDROM_DRIVE_STATUS, CDSL_CURRENT);
        ::close(fd);
        return status < 0 || status == CDS_DISC_OK || status == CDS_NO_INFO;
    }
    default:
        return false;
    }
}

std::optional<std::string> CurrentMountPoint(const std::string& source, const std::string& mounts,
                                             const std::string& blockClass)
{
    const MountTable table = MountTable::read(mounts);
    if (const MountEntry* mount = table.ofDevice(source))
        return mount->mountPoint;
    if (ClassifyMedium(source) != MediumKind::DiscImage)
        return std::nullopt;
    std::error_code ec;
    // A class folder that cannot be opened sets ec and gives an empty range instead of throwing.
    for (const fs::directory_entry& entry : fs::directory_iterator(blockClass, ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with("loop"))
            continue;
        std::ifstream in(entry.path() / "loop" / "backing_file");
        std::string backing;
        // The image may be known by another path, so files are compared, not texts.
        if (!std::getline(in, backing) || !SameFile(backing, source))
            continue;
        // A loop device can back the image without being mounted, so the search goes on to the
        // next one.
        if (const MountEntry* mount = table.ofDevice("/dev/" + name))
            return mount->mountPoint;
    }
    return std::nullopt;
}

} // namespace rivo
