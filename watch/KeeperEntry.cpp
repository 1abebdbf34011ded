// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// rivo-keep LETTER MEDIUM HOLDER [--until-ejected | --device]: keeps drive
// LETTER for as long as the process HOLDER (0 for none) or a program
// launched from the drive runs (view/DriveKeeper.h): a disc image in a
// view of its own, or, with --device, a device's disc that was mounted for
// the start-up, unmounted through udisks2 once they have ended. Started by
// the start-up and by rivo --insert, never by hand.

#include "view/DriveKeeper.h"

#include "platform/bus/Udisks2.h"
#include "platform/linux/ExecutableFolder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace rivo;

int main(int argc, char** argv)
{
    const bool flag = argc == 5;
    if ((argc != 4 && argc != 5) || std::strlen(argv[1]) != 1 || argv[1][0] < 'A' || argv[1][0] > 'Z' ||
        (flag && std::strcmp(argv[4], "--until-ejected") != 0 && std::strcmp(argv[4], "--device") != 0)) {
        std::fprintf(stderr, "rivo-keep: usage: rivo-keep LETTER MEDIUM HOLDER [--until-ejected | --device]\n");
        return 2;
    }
    KeeperStart start;
    start.letter = argv[1][0];
    start.image = argv[2];
    start.holder = std::strtol(argv[3], nullptr, 10);
    start.untilEjected = flag && std::strcmp(argv[4], "--until-ejected") == 0;
    start.device = flag && std::strcmp(argv[4], "--device") == 0;
    start.viewProgram = (ExecutableFolder() / "rivo-view").string();
    if (start.device) {
        const std::string device = start.image;
        start.release = [device] {
            [[maybe_unused]] const Udisks2::Released released = Udisks2::UnmountDevice(Udisks2::SystemBus(), device);
        };
    }
    return RunDriveKeeper(start);
}
