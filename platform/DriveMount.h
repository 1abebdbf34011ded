// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Result.h"

// Gets a drive ready to be read and launched from: a medium that is present
// without a root folder (a disc not mounted, an image not loop-mounted) is
// mounted as the desktop mounts it, and its mount point becomes the drive's
// root folder for the run.
class DriveMount {
public:
    virtual ~DriveMount() = default;
    // Ok when the drive is ready, does not exist, or needs no mount; a
    // failure when it has no medium or the mount failed.
    [[nodiscard]] virtual Result makeReady(char letter) = 0;
};
