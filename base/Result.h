// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <utility>

namespace rivo {

// The outcome of a step that can fail: ok, or a sentence that can be shown to
// the user as it stands. Every service and writer that can fail answers with
// a Result, or with a struct built on one that also carries what it got.
struct Result {
    std::string error; // empty when the step succeeded

    [[nodiscard]] bool ok() const { return error.empty(); }
    [[nodiscard]] static Result success() { return {}; }
    // message must say what failed; an empty one would read as success.
    [[nodiscard]] static Result failure(std::string message) { return {std::move(message)}; }
};

} // namespace rivo
