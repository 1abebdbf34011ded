// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "EventTimer.h"

#include <cstdlib>

namespace rivo {

namespace {

// How late the loop may wake for it: a millisecond, not sd-event's default quarter second.
constexpr std::uint64_t AccuracyUsec = 1000;

} // namespace

EventTimer::EventTimer(sd_event* events, std::function<void()> fired) : fired_(std::move(fired))
{
    sd_event_source* source = nullptr;
    if (sd_event_add_time_relative(events, &source, CLOCK_MONOTONIC, 0, AccuracyUsec, &EventTimer::fired, this) < 0)
        std::abort();   // only ever for want of memory, or a loop that is not the watcher's
    source_.reset(source);
    sd_event_source_set_enabled(source, SD_EVENT_OFF);
}

void EventTimer::start(std::chrono::milliseconds after)
{
    sd_event_source_set_time_relative(source_.get(), static_cast<std::uint64_t>(after.count()) * 1000);
    sd_event_source_set_enabled(source_.get(), SD_EVENT_ONESHOT);
}

void EventTimer::stop()
{
    sd_event_source_set_enabled(source_.get(), SD_EVENT_OFF);
}

bool EventTimer::active() const
{
    int enabled = SD_EVENT_OFF;
    return sd_event_source_get_enabled(source_.get(), &enabled) >= 0 && enabled != SD_EVENT_OFF;
}

int EventTimer::fired(sd_event_source*, std::uint64_t, void* self)
{
    static_cast<EventTimer*>(self)->fired_();
    return 0;
}

} // namespace rivo
