// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "EventSource.h"

#include <chrono>
#include <functional>

namespace rivo {

// A single-shot timer of an sd-event loop, to the millisecond; started again
// while it runs, it counts from then. Nothing wakes the loop while it is off.
class EventTimer {
public:
    EventTimer(sd_event* events, std::function<void()> fired);
    EventTimer(const EventTimer&) = delete;
    EventTimer& operator=(const EventTimer&) = delete;

    void start(std::chrono::milliseconds after);
    void stop();
    [[nodiscard]] bool active() const;

private:
    static int fired(sd_event_source* source, std::uint64_t usec, void* self);

    std::function<void()> fired_;
    EventSource source_;
};

} // namespace rivo
