// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// rivo-keep LETTER IMAGE HOLDER [--until-ejected]: keeps drive LETTER
// holding the disc image in a view of its own for as long as the process
// HOLDER (0 for none) or a program launched from the drive runs
// (DriveKeeper.h). Started by the start-up and by rivo --insert, never by
// hand.

#include "view/DriveKeeper.h"

#include "platform/linux/ExecutableFolder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace rivo;

int main(int argc, char** argv)
{
    if ((argc != 4 && argc != 5) || std::strlen(argv[1]) != 1 || argv[1][0] < 'A' || argv[1][0] > 'Z' ||
        (argc == 5 && std::strcmp(argv[4], "--until-ejected") != 0)) {
        std::fprintf(stderr, "rivo-keep: usage: rivo-keep LETTER IMAGE HOLDER [--until-ejected]\n");
        return 2;
    }
    KeeperStart start;
    start.letter = argv[1][0];
    start.image = argv[2];
    start.holder = std::strtol(argv[3], nullptr, 10);
    start.untilEjected = argc == 5;
    start.viewProgram = (ExecutableFolder() / "rivo-view").string();
    return RunDriveKeeper(start);
}
