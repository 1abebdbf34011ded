// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImageRelease.h"

#include "platform/bus/Udisks2.h"

#include <algorithm>

namespace rivo {

// Rebuilds the list of mounted images from those kept or not released, then stores it: with a and
// b listed, keep b and a released, b alone remains.
void ReleaseMountedImages(LaunchRecord& record, const std::string& keep,
                          const std::function<void(const std::string&)>& told)
{
    if (record.mounted.empty())
        return;
    const BusConnection bus = Udisks2::SystemBus();
    std::vector<std::string> left;
    for (const std::string& image : record.mounted) {
        if (image == keep) {
            left.push_back(image);
            continue;
        }
        const Udisks2::Released released = Udisks2::ReleaseImage(bus, image);
        if (released.ok()) {
            told(image + " is unmounted");
        } else {
            // Any failure, not only a busy image, keeps the entry, so the record still names what
            // may be mounted.
            told(image + " stays mounted until nothing uses it: " + released.error);
            left.push_back(image);
        }
    }
    record.mounted = left;
    WriteLaunchRecord(record);
}

} // namespace rivo
