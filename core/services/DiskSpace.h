// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

namespace rivo {

// Free and total space of a drive by number (1 = A ... 26 = Z), as signed
// 32-bit byte counts. A CD-ROM drive answers free 0 and total 134,215,680.
class DiskSpace {
public:
    virtual ~DiskSpace() = default;
    [[nodiscard]] virtual std::optional<std::int32_t> freeSpace(int drive) = 0;
    [[nodiscard]] virtual std::optional<std::int32_t> totalSpace(int drive) = 0;
};

inline constexpr std::int32_t CdromTotalSpace = 134215680;

} // namespace rivo
