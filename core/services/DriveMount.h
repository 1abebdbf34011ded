// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Result.h"

#include <string>

namespace rivo {

// Gets a drive ready to be read and launched from: a medium that is present
// without a root folder (a disc not mounted, an image not loop-mounted) is
// mounted as the desktop mounts it, and its mount point becomes the drive's
// root folder for the run.
class DriveMount {
public:
    // noMedium: the failure is that the drive holds no medium (nothing to
    // mount), not that a mount failed.
    struct Readiness : Result {
        bool noMedium = false;
    };

    virtual ~DriveMount() = default;
    // Ok when the drive is ready, does not exist, or needs no mount; a
    // failure when it has no medium or the mount failed.
    [[nodiscard]] virtual Readiness makeReady(char letter) = 0;
    // Why a drive that makeReady left without a root folder though it holds a
    // medium has no files to launch ("The image FILE could not be mounted:
    // REASON"); "" when it needs nothing of the kind. The medium still
    // identifies: only what needs its files fails.
    [[nodiscard]] virtual std::string notMounted(char letter) const = 0;
};

} // namespace rivo
