// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/services/FreeMemory.h"

#include <string>

namespace rivo {

// MemAvailable of /proc/meminfo.
class LinuxFreeMemory : public FreeMemory {
public:
    explicit LinuxFreeMemory(std::string meminfoPath = "/proc/meminfo");
    std::optional<std::int64_t> freeBytes() override;

private:
    std::string meminfoPath_;
};

} // namespace rivo
