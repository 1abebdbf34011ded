// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/services/DiscSets.h"
#include "platform/linux/DriveTable.h"

namespace rivo {

// A drive's set of discs from its image's folder: the playlists there (at
// most 16, each bounded) that list the image, else the images numbered as
// it is; disc 1 identified by the disc reader.
class LinuxDiscSets : public DiscSets {
public:
    explicit LinuxDiscSets(const DriveTable& drives) : drives_(drives) {}
    [[nodiscard]] std::optional<FirstDisc> firstDiscOf(char letter) override;

private:
    const DriveTable& drives_;
};

} // namespace rivo
