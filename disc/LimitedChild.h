// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace rivo {

// What a child may use: address space beyond what it inherits, processor
// time, wall-clock time, open descriptors, and the bytes of its answer.
struct ChildLimits {
    std::uint64_t addressSpace = std::uint64_t(256) << 20;
    rlim_t processorSeconds = 2;
    std::chrono::milliseconds wallTime {5000};
    rlim_t descriptors = 128;
    std::size_t maxAnswerBytes = std::size_t(48) << 20;
};

// The work a child does: its answer, or nullopt for none.
using ChildWork = std::function<std::optional<std::string>()>;

// Runs `work` in a child process (forked, not executed again) with these
// limits, its standard descriptors on /dev/null, every other descriptor but
// its answer's pipe closed, no core dump and no file written; the child dies
// with this process. The answer, or nullopt when the child gave none:
// it crashed, aborted, hit a limit or ran out of time (it is then killed).
[[nodiscard]] std::optional<std::string> RunInLimitedChild(const ChildWork& work, const ChildLimits& limits = {});

} // namespace rivo
