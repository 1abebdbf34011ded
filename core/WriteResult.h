#pragma once

#include <string>

// The outcome of writing a data file: empty message on success, otherwise a
// sentence that can be shown to the user as it stands.
struct WriteResult {
    std::string error;

    [[nodiscard]] bool ok() const { return error.empty(); }
    [[nodiscard]] static WriteResult success() { return {}; }
    [[nodiscard]] static WriteResult failure(std::string message) { return {std::move(message)}; }
};
