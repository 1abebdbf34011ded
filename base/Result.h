// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <utility>

namespace rivo {

// The outcome of a step that can fail: ok, or a sentence that can be shown to
// the user as it stands. Every service, writer and bus client that can fail
// answers with a Result, or with a ResultOf its value.
struct Result {
    std::string error;       // empty when the step succeeded
    // The failing service's own name for the error (a D-Bus error's name), for
    // a caller that acts on the kind of failure: never read from the sentence.
    std::string errorName = {};

    [[nodiscard]] bool ok() const { return error.empty(); }
    [[nodiscard]] static Result success() { return {}; }
    // message must say what failed; an empty one would read as success.
    [[nodiscard]] static Result failure(std::string message, std::string name = {})
    {
        return {std::move(message), std::move(name)};
    }
};

// A step that gives something when it succeeds: its value, or the sentence
// that says why not. A value may come with a failure too where the step got
// part of the way (the mount point of a disc that could not be released).
template <class T>
struct ResultOf : Result {
    T value {};

    [[nodiscard]] static ResultOf success(T value)
    {
        ResultOf made;
        made.value = std::move(value);
        return made;
    }
    [[nodiscard]] static ResultOf failure(std::string message, std::string name = {})
    {
        ResultOf made;
        made.error = std::move(message);
        made.errorName = std::move(name);
        return made;
    }
    [[nodiscard]] static ResultOf failure(const Result& failed)
    {
        return failure(failed.error, failed.errorName);
    }
};

} // namespace rivo
