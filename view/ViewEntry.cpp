// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// rivo-view IMAGE MOUNTPOINT: mounts a disc image's read-only view at the
// mount point (an empty folder of the user's) without root, writes
// "ready" on its standard output once it is mounted, and serves it until
// it is unmounted or told to end (SIGTERM). An image that cannot be read
// as a disc is never mounted: the reason on standard error, status 1; a
// view that cannot be mounted here (no FUSE) ends with status 3. The
// view ends with the process that started it (the drive's keeper), so no
// view outlives the keeper that answers for it.

#include "view/DiscView.h"
#include "view/ViewChild.h"

#include "core/ShownText.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

using namespace rivo;

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "rivo-view: usage: rivo-view IMAGE MOUNTPOINT\n");
        return 2;
    }
    const pid_t starter = getppid();
    if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != starter)
        return 1;
    ::signal(SIGPIPE, SIG_IGN);
    const std::string image = argv[1];
    OpenedDiscOutcome opened = OpenDiscForView(image);
    if (!opened.disc) {
        std::fprintf(stderr, "rivo-view: %s\n", ShownText(opened.error).c_str());
        return 1;
    }
    const Result served = ServeDiscView(*opened.disc, image, argv[2], [] {
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
        // Nobody reads on once the view is mounted.
        if (const int none = ::open("/dev/null", O_WRONLY | O_CLOEXEC); none >= 0) {
            ::dup2(none, STDOUT_FILENO);
            ::dup2(none, STDERR_FILENO);
            ::close(none);
        }
    });
    if (!served.ok()) {
        std::fprintf(stderr, "rivo-view: %s\n", ShownText(served.error).c_str());
        return ViewUnavailable;
    }
    return 0;
}
