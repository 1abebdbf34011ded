// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinuxDiskSpace.h"

#include "disc/MediumSource.h"
#include "MountTable.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <limits>

namespace rivo {

namespace {

// Answers free and total space from one shared look-up: figures turns the drive number into a
// letter, finds the drive in the table and takes either the fixed CD-ROM figures or those of
// statvfs. freeSpace and totalSpace each pass on one half, and no result is kept between calls.
bool IsCdromDrive(const Drive& drive)
{
    if (IsCdMedium(ClassifyMedium(drive.mediumSource)))
        return true;
    if (drive.rootFolder.empty())
        return false;
    const MountTable mounts = MountTable::read();
    const MountEntry* mount = mounts.atMountPoint(drive.rootFolder);
    return mount && (mount->type == "iso9660" || mount->type == "udf");
}

std::int32_t Clamped(unsigned long long bytes)
{
    // The minimum is taken before narrowing, so 3,000,000,000 bytes become 2,147,483,647 and not a
    // negative number.
    constexpr auto most = static_cast<unsigned long long>(std::numeric_limits<std::int32_t>::max());
    return static_cast<std::int32_t>(std::min(bytes, most));
}

} // namespace

LinuxDiskSpace::LinuxDiskSpace(const DriveTable& drives) : drives_(drives) {}

std::optional<LinuxDiskSpace::Figures> LinuxDiskSpace::figures(int number) const
{
    // Drive 3 becomes 'A' + 2, which is 'C'; 0 fails and does not mean the current drive.
    if (number < 1 || number > 26)
        return std::nullopt;
    const std::optional<Drive> drive = drives_.drive(static_cast<char>('A' + number - 1));
    if (!drive)
        return std::nullopt;
    // What the classic CD-ROM extensions answered for every CD-ROM drive.
    if (IsCdromDrive(*drive))
        return Figures {0, CdromTotalSpace};
    // A CD medium without a root folder has already been answered above.
    if (drive->rootFolder.empty())
        return std::nullopt;
    struct statvfs st {};
    if (statvfs(drive->rootFolder.c_str(), &st) != 0)
        return std::nullopt;
    // statvfs counts blocks in f_frsize units; f_bavail leaves out blocks reserved for privileged
    // users.
    const unsigned long long unit = st.f_frsize ? st.f_frsize : st.f_bsize;
    return Figures {Clamped(unit * st.f_bavail), Clamped(unit * st.f_blocks)};
}

std::optional<std::int32_t> LinuxDiskSpace::freeSpace(int drive)
{
    const std::optional<Figures> found = figures(drive);
    return found ? std::optional<std::int32_t>(found->free) : std::nullopt;
}

std::optional<std::int32_t> LinuxDiskSpace::totalSpace(int drive)
{
    const std::optional<Figures> found = figures(drive);
    return found ? std::optional<std::int32_t>(found->total) : std::nullopt;
}

} // namespace rivo
