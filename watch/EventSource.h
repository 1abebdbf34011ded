// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <systemd/sd-event.h>

#include <memory>

namespace rivo {

// One source of an sd-event loop (a timer, a descriptor, a child process, a
// folder), turned off and released with its owner. Releasing one from its
// own callback is allowed.
struct EventSourceRelease {
    void operator()(sd_event_source* source) const { sd_event_source_disable_unref(source); }
};
using EventSource = std::unique_ptr<sd_event_source, EventSourceRelease>;

} // namespace rivo
