// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Rivo: identify the disc in the drive, look it up in RIVO.DAT, launch or play it.
// This file only wires: the commands that need no window are answered here,
// with the Linux services alone; everything else runs in the windows program
// or the watcher, each run in this process's place, so these commands never
// load the window toolkit.

#include "core/ArgumentText.h"
#include "core/database/DiscIdentity.h"
#include "core/database/IdentityLine.h"
#include "core/ShownText.h"
#include "core/StandardDiscIds.h"
#include "platform/linux/ArgumentDrive.h"
#include "platform/linux/DriveTable.h"
#include "platform/linux/InstalledProgram.h"
#include "platform/linux/LinuxCdAudioDevice.h"
#include "platform/linux/LinuxFileSystem.h"
#include "platform/linux/MergeCommand.h"
#include "disc/MediumSource.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace rivo;

namespace {

const char* const UsageText =
    "Usage: rivo [DISC]\n"
    "       rivo --first-disc [DISC]\n"
    "       rivo --identify [--ids] [DISC]\n"
    "       rivo --watch\n"
    "       rivo --insert DRIVE IMAGE\n"
    "       rivo --eject DRIVE\n"
    "       rivo --merge OTHER.DAT [--theirs]\n"
    "\n"
    "Identifies the disc, looks it up in RIVO.DAT and launches the program\n"
    "recorded for it, or plays an audio disc. DISC is a drive letter (E) for a\n"
    "data disc in that drive; without DISC the disc is an audio disc. Hold Ctrl\n"
    "or click the window to edit the disc's entry, Shift to only show its title,\n"
    "Alt to use the alternate command.\n"
    "\n"
    "DISC may also be a device (/dev/sr0), a mount folder, a disc image file\n"
    "(.iso, .cue, .toc, .nrg) or a file:// or cdda:// URI of one of these: it\n"
    "runs as the drive letter that names it, else as the first free letter\n"
    "from D up; an audio disc plays.\n"
    "\n"
    "  --first-disc [DISC]  without DISC, run the first drive that holds a disc,\n"
    "                       as what it holds (a data disc as its letter, an\n"
    "                       audio disc in audio mode); with no disc anywhere,\n"
    "                       offer to open a disc image (the desktop's menu\n"
    "                       starts Rivo this way)\n"
    "  --dats FOLDER        also look for an unknown disc's title in the dat files\n"
    "                       (Logiqx XML) of FOLDER, after those of the dats folder\n"
    "                       beside RIVO.DAT\n"
    "  --identify [DISC]    print the disc's identity line (audio number, volume\n"
    "                       label, size) as RIVO.DAT records it, and exit\n"
    "  --identify --ids [DISC]  also print an audio disc's MusicBrainz and FreeDB\n"
    "                       ids, computed from its track table, one a line:\n"
    "                       \"musicbrainz ID\", \"freedb ID\" (nothing is sent)\n"
    "  --watch              stay running and start rivo for each disc that goes\n"
    "                       into an optical drive or is linked as a drive's\n"
    "                       medium in the dosdevices folder; a disc changed\n"
    "                       while the program started from its drive runs is\n"
    "                       told, not started again\n"
    "  --insert DRIVE IMAGE make the disc image the medium of DRIVE, also while\n"
    "                       a program started from it runs (mounted as a\n"
    "                       start-up mounts it; x:: and x: replaced)\n"
    "  --eject DRIVE        take the disc out of DRIVE: eject an optical disc,\n"
    "                       or unmount an image and remove its x:: and x:\n"
    "                       entries\n"
    "  --merge OTHER.DAT [--theirs]\n"
    "                       merge another copy of the database (another\n"
    "                       machine's, a sync tool's conflict copy) into\n"
    "                       RIVO.DAT: entries only there are added; one that\n"
    "                       differs there is told and kept as it is here, or\n"
    "                       taken from OTHER.DAT with --theirs\n"
    "  -h, --help           show this help and exit\n"
    "  -V, --version        show the version and exit\n"
    "\n"
    "Drive letters come from $WINEPREFIX/dosdevices (else ~/.wine/dosdevices):\n"
    "x: links to a drive's root folder, x:: to its device or disc image.\n"
    "\n"
    "RIVO.DAT, RIVO.SAV, RIVO.TIP and a RIVO.HLP of your own live in $RIVO_HOME\n"
    "when it is set; else in the current folder when it holds a RIVO.DAT; else\n"
    "in ${XDG_DATA_HOME:-~/.local/share}/rivo, made on the first write.\n";

int UsageError(const std::string& problem)
{
    std::fprintf(stderr, "rivo: %s\n%s", ShownText(problem).c_str(), UsageText);
    return 2;
}

// The drives an identification needs: for a data disc whose drive's medium
// is named as a disc image, the dosdevices entries alone (optical drives
// only take letters no entry names, and their mounts say nothing of an
// image); else the whole table.
DriveTable IdentifiedDrives(const std::string& argument)
{
    if (IsDataModeArgument(argument)) {
        DriveSources named;
        named.dosdevices = DosdevicesFolder();
        named.cdromInfo = named.blockClass = named.mounts = "";
        DriveTable drives = DriveTable::fromSources(named);
        if (const std::optional<Drive> drive = drives.drive(argument[0]);
            drive && ClassifyMedium(drive->mediumSource) == MediumKind::DiscImage)
            return drives;
    }
    return DriveTable::fromSystem();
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

int PrintIdentity(const std::string& text, bool withIds)
{
    DriveTable drives = IdentifiedDrives(text);
    const ArgumentRun run = ResolveArgument(text, drives);
    std::string problem = run.exitStatus ? run.problem : MissingDriveProblem(run.driveArgument, drives);
    if (problem.empty())
        problem = UnreadableMediumProblem(run.driveArgument, drives);
    if (!problem.empty()) {
        std::fprintf(stderr, "rivo: %s\n", ShownText(problem).c_str());
        return run.exitStatus ? run.exitStatus : 1;
    }
    LinuxFileSystem fileSystem(drives);
    LinuxCdAudioDevice cdAudio(drives);
    const DiscIdentity identity = IdentifyDisc(run.driveArgument, fileSystem, cdAudio);
    const std::optional<StandardDiscIds> ids =
        withIds && identity.AudioId != 0 ? StandardIdsOf(cdAudio.trackTable()) : std::nullopt;
    cdAudio.close();
    const IdentityLine printed = FormatIdentityLine(identity);
    if (!printed.ok()) {
        std::fprintf(stderr, "rivo: %s\n", ShownText(printed.error).c_str());
        return 1;
    }
    // Written as bytes: a label is not a C string.
    if (!Print(printed.line + '\n'))
        return 1;
    if (withIds && identity.AudioId != 0) {
        if (!ids) {
            std::fprintf(stderr, "rivo: the audio disc's track table gives no MusicBrainz or FreeDB id\n");
            return 1;
        }
        if (!Print("musicbrainz " + ids->musicBrainz + "\nfreedb " + ids->freeDb + "\n"))
            return 1;
    }
    return 0;
}

// Runs one of Rivo's own programs in this process's place, with the same
// arguments: found beside the executable in the build tree, in the
// library-executable folder once installed. Returns only when it cannot.
int HandOverTo(const char* fileName, const char* purpose, char** argv)
{
    const InstalledProgram program = FindInstalledProgram(fileName, {".", RIVO_LIBEXEC_FOLDER});
    const std::string problem = program.path.empty() ? program.problem : RunInstead(program.path, argv);
    std::fprintf(stderr, "rivo: cannot %s: %s\n", purpose, ShownText(problem).c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> words(argv + 1, argv + argc);
    if (!words.empty() && (words.front() == "--help" || words.front() == "-h")) {
        std::fputs(UsageText, stdout);
        return 0;
    }
    if (!words.empty() && (words.front() == "--version" || words.front() == "-V")) {
        std::printf("rivo %s\n", RIVO_VERSION);
        return 0;
    }
    if (!words.empty() && words.front() == "--identify") {
        const bool withIds = words.size() > 1 && words[1] == "--ids";
        return PrintIdentity(JoinArguments({words.begin() + (withIds ? 2 : 1), words.end()}), withIds);
    }
    if (!words.empty() && words.front() == "--merge") {
        const bool theirs = words.size() == 3 && words[2] == "--theirs";
        if (words.size() < 2 || words[1].starts_with("--") || (words.size() > 2 && !theirs))
            return UsageError("--merge takes the file to merge, and --theirs after it");
        return RunMergeCommand(words[1], theirs);
    }
    if (!words.empty() && words.front() == "--watch") {
        if (words.size() > 1)
            return UsageError("--watch watches every drive and takes no DISC");
        return HandOverTo(RIVO_WATCH_PROGRAM, "start its watcher", argv);
    }
    if (!words.empty() && (words.front() == "--insert" || words.front() == "--eject"))
        return HandOverTo(RIVO_WATCH_PROGRAM, "change the drive's disc", argv);
    if (!words.empty() && words.front() == "--")
        return UsageError("name the DISC without -- before it");
    // Every double-dash option is Rivo's own. A single-dash one may be the
    // window toolkit's (-platform ...): it takes those first, and the windows
    // refuse whatever single-dash option is left.
    if (!words.empty() && words.front().starts_with("--") && words.front() != "--first-disc" && words.front() != "--dats")
        return UsageError("unknown option " + words.front());
    return HandOverTo(RIVO_WINDOWS_PROGRAM, "open its windows", argv);
}
