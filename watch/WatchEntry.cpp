// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The watcher program (rivo-watch, which rivo --watch runs in its own
// place): no window, and no window toolkit, only Qt Core and Qt DBus, so
// that it weighs little while it waits. It runs the start-up for a drive,
// as a child process of the rivo executable, each time a medium goes in
// after it started: a disc in an optical drive (udisks2), a disc image
// linked as a drive's medium in the dosdevices folder. It runs in the
// foreground until it is stopped, as a systemd user unit expects.

#include "platform/linux/DriveTable.h"
#include "platform/linux/InstalledProgram.h"
#include "platform/qt/DosdevicesWatch.h"
#include "platform/qt/StartupChildren.h"
#include "platform/qt/UdisksWatch.h"
#include "platform/qt/WatchLog.h"

#include <QCoreApplication>

#include <string>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Beside the watcher in the build tree; in the program folder once installed.
    const InstalledProgram rivo = FindInstalledProgram("rivo", {".", RIVO_BIN_FOLDER});
    if (rivo.path.empty()) {
        WatchLog("cannot start a disc's start-up: " + rivo.problem);
        return 1;
    }
    StartupChildren startups(rivo.path);

    const std::string folder = DosdevicesFolder();
    if (folder.empty()) {
        WatchLog("neither WINEPREFIX nor HOME is set: disc images are not watched");
    } else {
        new DosdevicesWatch(folder, [&startups](char letter, const std::string& target) {
            const std::string drive(1, letter);
            startups.start(drive, drive, "drive " + drive + ": now holds " + target);
        }, &app);
    }
    new UdisksWatch([&startups](const std::string& device) {
        startups.start(device, device, "a disc went into " + device);
    }, &app);
    return QCoreApplication::exec();
}
