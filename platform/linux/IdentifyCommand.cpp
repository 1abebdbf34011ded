// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "IdentifyCommand.h"

#include "ArgumentDrive.h"
#include "DriveTable.h"
#include "LinuxCdAudioDevice.h"
#include "LinuxFileSystem.h"
#include "core/DesktopArgument.h"
#include "core/ShownText.h"
#include "core/StandardDiscIds.h"
#include "core/database/DiscIdentity.h"
#include "core/database/IdentityLine.h"
#include "disc/MediumSource.h"

#include <cstdio>
#include <filesystem>
#include <optional>

namespace rivo {

namespace fs = std::filesystem;

namespace {

// The letter of the drive the argument names as a letter, before it is
// resolved: a drive letter, or a word that keeps the start-up's rule (no
// path, no name that exists).
std::optional<char> LetterOfDriveArgument(const std::string& argument)
{
    if (const std::optional<char> letter = DriveLetterNamed(argument))
        return letter;
    std::error_code ec;
    if (!IsDataModeArgument(argument) || argument.find('/') != std::string::npos ||
        fs::exists(fs::symlink_status(argument, ec)))
        return std::nullopt;
    return argument[0];
}

// The drives an identification needs: for a data disc whose drive's medium
// is named as a disc image, the dosdevices entries alone (optical drives
// only take letters no entry names, and their mounts say nothing of an
// image); else the whole table.
DriveTable IdentifiedDrives(const std::string& argument)
{
    if (const std::optional<char> letter = LetterOfDriveArgument(argument)) {
        DriveSources named;
        named.dosdevices = DosdevicesFolder();
        named.cdromInfo = named.blockClass = named.mounts = "";
        DriveTable drives = DriveTable::fromSources(named);
        if (const std::optional<Drive> drive = drives.drive(*letter);
            drive && ClassifyMedium(drive->mediumSource) == MediumKind::DiscImage)
            return drives;
    }
    return DriveTable::fromSystem();
}

// Why an identity read from the drive is no disc's: nothing could be read
// there. "" when it is a disc's.
std::string NoDiscProblem(const DiscIdentity& identity, const std::string& driveArgument, const DriveTable& drives,
                          FileSystem& fileSystem)
{
    if (IsDataModeArgument(driveArgument)) {
        if (fileSystem.volumeLabel(identity.DrivePath) || fileSystem.rootFilesSize(identity.DrivePath))
            return {};
        return "Drive " + driveArgument.substr(0, 1) +
               ": holds no disc that can be read. Put a disc in the drive and try again.";
    }
    if (identity.AudioId != 0)
        return {};
    const std::optional<Drive> audio = drives.audioDrive();
    if (!audio)
        return "No drive holds an audio disc. Put one in a drive, or name the disc to identify.";
    return "Drive " + std::string(1, audio->letter) +
           ": holds no audio disc that can be read. Put an audio disc in the drive and try again.";
}

int Fail(int status, const std::string& problem)
{
    std::fprintf(stderr, "rivo: %s\n", ShownText(problem).c_str());
    return status;
}

// Bytes on standard output, all of them or a failure told.
bool Print(const std::string& text)
{
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
        std::perror("rivo: standard output");
        return false;
    }
    return true;
}

} // namespace

int RunIdentifyCommand(const std::string& argument, bool withIds)
{
    DriveTable drives = IdentifiedDrives(argument);
    const ArgumentRun run = ResolveArgument(argument, drives);
    std::string problem = run.exitStatus ? run.problem : MissingDriveProblem(run.driveArgument, drives);
    if (problem.empty())
        problem = UnreadableMediumProblem(run.driveArgument, drives);
    if (!problem.empty())
        return Fail(run.exitStatus ? run.exitStatus : 1, problem);
    LinuxFileSystem fileSystem(drives);
    LinuxCdAudioDevice cdAudio(drives);
    const DiscIdentity identity = IdentifyDisc(run.driveArgument, fileSystem, cdAudio);
    const std::optional<StandardDiscIds> ids =
        withIds && identity.AudioId != 0 ? StandardIdsOf(cdAudio.trackTable()) : std::nullopt;
    cdAudio.close();
    if (const std::string noDisc = NoDiscProblem(identity, run.driveArgument, drives, fileSystem); !noDisc.empty())
        return Fail(1, noDisc);
    const IdentityLine printed = FormatIdentityLine(identity);
    if (!printed.ok())
        return Fail(1, printed.error);
    // Written as bytes: a label is not a C string.
    if (!Print(printed.line + '\n'))
        return 1;
    if (withIds && identity.AudioId != 0) {
        if (!ids)
            return Fail(1, "the audio disc's track table gives no MusicBrainz or FreeDB id");
        if (!Print("musicbrainz " + ids->musicBrainz + "\nfreedb " + ids->freeDb + "\n"))
            return 1;
    }
    return 0;
}

} // namespace rivo
