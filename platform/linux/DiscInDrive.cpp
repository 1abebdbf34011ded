// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiscInDrive.h"

#include "ArgumentDrive.h"
#include "DriveTable.h"
#include "LinuxCdAudioDevice.h"
#include "LinuxDataFiles.h"
#include "LinuxDataFolder.h"
#include "LinuxFileSystem.h"

#include "base/Sentence.h"
#include "core/database/DiscDatabase.h"
#include "core/database/DiscIdentity.h"
#include "core/DiscLookup.h"

namespace rivo {

// Turns a drive letter, device or image into a name for its disc, and that name into a notice for
// the user. The argument is resolved as a start-up's would be, the disc is identified through the
// resulting drive table, and the data folder is then searched for its title. An empty or missing
// title falls through to the next source, so a data folder that cannot be located or loaded costs
// only the title: the volume label still answers.
std::string NameOfDiscIn(const std::string& drive, std::string_view installedDefault)
{
    DriveTable drives = DriveTable::fromSystem();
    const ArgumentRun run = ResolveArgument(drive, drives);
    if (run.exitStatus != 0 || run.driveArgument.empty())
        return {};
    // Made after ResolveArgument, so that a drive it added for a device or image is already in the
    // table given to both.
    LinuxFileSystem fileSystem(drives);
    LinuxCdAudioDevice cdAudio(drives);
    const DiscIdentity disc = IdentifyDisc(run.driveArgument, fileSystem, cdAudio);
    cdAudio.close();
    LinuxDataFolder folder;
    const DataFolder::Location location = folder.locate();
    if (location.ok()) {
        const std::string startDir = location.folder;
        LinuxDataFiles files(startDir);
        // A known disc's entry is read through a small buffer; only for
        // any other the whole table is read.
        if (const std::optional<KnownDisc> known = LookUpKnownDisc(files, disc); known && known->lookup.Label1 && !known->lookup.Label1->empty())
            return *known->lookup.Label1;
        const LoadResult loaded = LoadDiscTable(files, installedDefault);
        if (loaded.ok()) {
            const DiscLookup lookup = LookUpDisc(loaded.table, disc);
            if (lookup.DiscFound && lookup.Label1 && !lookup.Label1->empty())
                return *lookup.Label1;
        }
    }
    return disc.DiscLabel;
}

std::string DiscChangeNotice(char letter, const std::string& drive, std::string_view installedDefault)
{
    const std::string name = NameOfDiscIn(drive, installedDefault);
    return Sentence("Drive " + std::string(1, letter) + ": now holds " + (name.empty() ? std::string("another disc") : name));
}

} // namespace rivo
