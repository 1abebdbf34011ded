// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

namespace rivo {

class FreeMemory {
public:
    virtual ~FreeMemory() = default;
    // Free memory in bytes.
    [[nodiscard]] virtual std::optional<std::int64_t> freeBytes() = 0;
};

} // namespace rivo
