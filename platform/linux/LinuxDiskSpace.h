// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/services/DiskSpace.h"
#include "DriveTable.h"

namespace rivo {

// CD-ROM drives of the table answer free 0 and total 134,215,680; other
// drives their file system's figures clamped to 32 bits; letters without a
// drive fail.
class LinuxDiskSpace : public DiskSpace {
public:
    explicit LinuxDiskSpace(const DriveTable& drives);
    std::optional<std::int32_t> freeSpace(int drive) override;
    std::optional<std::int32_t> totalSpace(int drive) override;

private:
    struct Figures {
        std::int32_t free = 0;
        std::int32_t total = 0;

        bool operator==(const Figures&) const = default;
    };
    [[nodiscard]] std::optional<Figures> figures(int drive) const;

    const DriveTable& drives_;
};

} // namespace rivo
