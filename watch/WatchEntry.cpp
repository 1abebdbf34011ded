// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The watcher program (rivo-watch, which rivo --watch runs in its own
// place): no window, and no Qt at all, only libsystemd's sd-bus and sd-event,
// so that it weighs little while it waits. It runs the start-up for a drive,
// as a child process of the rivo executable, each time a medium goes in
// after it started: a disc in an optical drive (udisks2), a disc image
// linked as a drive's medium in the dosdevices folder. A medium that
// changes while the program launched from that drive still runs (the
// installer asking for the next disc) starts nothing: the user is told
// which disc is in the drive now. It runs in the foreground until it is
// stopped, as a systemd user unit expects. The same program answers
// rivo --insert and rivo --eject, which need D-Bus and no window.

#include "DriveCommand.h"

#include "core/CommandLineOptions.h"
#include "data/ShippedData.h"
#include "platform/linux/DiscInDrive.h"
#include "platform/linux/DriveTable.h"
#include "platform/linux/InstalledProgram.h"
#include "platform/linux/LaunchRecord.h"
#include "DosdevicesWatch.h"
#include "EndedRuns.h"
#include "platform/bus/NotifyDesktop.h"
#include "StartupChildren.h"
#include "UdisksWatch.h"
#include "WatchLog.h"

#include <systemd/sd-event.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace rivo;

namespace {

// The disc now in a drive whose program still runs: told, not started.
void TellDiscChange(const LaunchRecord& running, const std::string& drive, const std::string& medium)
{
    const char letter = running.letter;
    if (!medium.empty() && running.told == medium) {
        WatchLog("drive " + std::string(1, letter) + ": now holds " + medium + ", as rivo --insert has told");
        return;
    }
    const std::string text = DiscChangeNotice(letter, drive, ShippedFile("RIVO.DAT"));
    WatchLog(text.substr(0, text.size() - 1) + ", while the program started from it still runs: nothing is started");
    NotifyDesktop(text);
}

// rivo --watch: runs until it is stopped.
int RunWatcher(const CommandLine&)
{
    sd_event* events = nullptr;
    if (sd_event_default(&events) < 0) {
        WatchLog("cannot watch: no event loop");
        return 1;
    }
    // Beside the watcher in the build tree; in the program folder once installed.
    const InstalledProgram rivo = FindInstalledProgram("rivo", {".", RIVO_BIN_FOLDER});
    if (rivo.path.empty()) {
        WatchLog("cannot start a disc's start-up: " + rivo.problem);
        return 1;
    }
    StartupChildren startups(events, rivo.path);
    // What a run mounted goes once its program has ended.
    EndedRuns ended(events);

    std::unique_ptr<DosdevicesWatch> dosdevices;
    const std::string folder = DosdevicesFolder();
    if (folder.empty()) {
        WatchLog("neither WINEPREFIX nor HOME is set: disc images are not watched");
    } else {
        dosdevices = std::make_unique<DosdevicesWatch>(events, folder, [&startups, &ended](const DosdevicesWatch::Change& change) {
            ended.look();
            const std::optional<LaunchRecord> record = ReadLaunchRecord(change.letter);
            if (change.medium.empty() && record && KeeperRuns(*record)) {
                // A kept drive's entries are its keeper's: what changes them
                // (a start-up, rivo --insert) tells what it did.
                WatchLog("drive " + std::string(1, change.letter) + ": shows its keeper's view of " + record->medium);
            } else if (const std::optional<LaunchRecord> running = RunningFrom(change.letter)) {
                TellDiscChange(*running, std::string(1, change.letter), change.medium);
            } else if (change.newMedium) {
                const std::string drive(1, change.letter);
                startups.start(drive, drive, "drive " + drive + ": now holds " + change.medium);
            }
        });
    }
    const UdisksWatch udisks(events, [&startups](const std::string& device) {
        if (const std::optional<LaunchRecord> running = RunningFromMedium(device))
            TellDiscChange(*running, device, {});
        else
            startups.start(device, device, "a disc went into " + device);
    });
    // Runs until it is stopped, or until the system bus goes (1).
    const int status = sd_event_loop(events);
    return status < 0 ? 1 : status;
}

constexpr OptionHandler<int (*)(const CommandLine&)> WatchOptions[] = {
    {"--watch", &RunWatcher},
    {"--insert", &RunInsertCommand},
    {"--eject", &RunEjectCommand},
};
static_assert(AnswersItsOptions(OptionProgram::Watch, WatchOptions), "every option of the watcher needs its handler");

} // namespace

int main(int argc, char** argv)
{
    // Run without an option, it watches; the command line's table says the rest.
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.empty() || !arguments.front().starts_with('-'))
        arguments.insert(arguments.begin(), "--watch");
    const CommandLine line = ReadCommandLine(OptionProgram::Watch, arguments);
    if (!line.problem.empty() || !line.option) {
        const std::string problem = line.problem.empty() ? "unknown option " + arguments.front() : line.problem;
        std::fputs(UsageErrorLine(problem).c_str(), stderr);
        return UsageErrorStatus;
    }
    return (*HandlerOf(*line.option, WatchOptions))(line);
}
