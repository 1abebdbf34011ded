// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The watcher's entry (rivo --watch): no window of its own. It runs the
// start-up for a drive, as a child process, each time a medium goes in after
// it started: a disc in an optical drive (udisks2), a disc image linked as a
// drive's medium in the dosdevices folder. It runs in the foreground until
// it is stopped, as a systemd user unit expects.

#include "windows/WindowsEntry.h"

#include "platform/linux/DriveTable.h"
#include "platform/qt/DosdevicesWatch.h"
#include "platform/qt/StartupChildren.h"
#include "platform/qt/UdisksWatch.h"
#include "platform/qt/WatchLog.h"

#include <QCoreApplication>

#include <string>

extern "C" __attribute__((visibility("default"))) int RivoRunWatcher(int argc, char** argv) noexcept
{
    QCoreApplication app(argc, argv);
    StartupChildren startups;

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
