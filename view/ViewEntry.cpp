// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// rivo-view IMAGE MOUNTPOINT: mounts a disc image's read-only view at the
// mount point (an empty folder of the user's) without root, writes
// "ready" on its standard output once it is mounted, and serves it until
// it is unmounted or told to end (SIGTERM). An image that cannot be read
// as a disc is never mounted: the reason on standard error, status 1.

#include "view/DiscView.h"

#include "core/ShownText.h"

#include <cstdio>
#include <string>

using namespace rivo;

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "rivo-view: usage: rivo-view IMAGE MOUNTPOINT\n");
        return 2;
    }
    const std::string image = argv[1];
    OpenedDiscOutcome opened = OpenDiscForView(image);
    if (!opened.disc) {
        std::fprintf(stderr, "rivo-view: %s\n", ShownText(opened.error).c_str());
        return 1;
    }
    const Result served = ServeDiscView(*opened.disc, image, argv[2], [] {
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
    });
    if (!served.ok()) {
        std::fprintf(stderr, "rivo-view: %s\n", ShownText(served.error).c_str());
        return 1;
    }
    return 0;
}
