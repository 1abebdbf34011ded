#pragma once

#include <cstdint>
#include <optional>

class FreeMemory {
public:
    virtual ~FreeMemory() = default;
    // Free memory in bytes.
    [[nodiscard]] virtual std::optional<std::int64_t> freeBytes() = 0;
};
