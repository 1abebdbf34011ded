// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BusConnection.h"

#include "base/Result.h"

#include <systemd/sd-event.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace rivo {

// One notification that stays until it is closed, replaced in place when
// its text changes ("Saga: disc 1 of 4 in drive E:"), with buttons for the
// choices it offers where the server shows actions. The server's answers
// (ActionInvoked, NotificationClosed) come on the connection that showed
// it, so the object keeps its own connection to the session's bus; attached
// to an event loop, a chosen action reaches `chosen` with its key.
class StandingNotification {
public:
    struct Action {
        std::string key;     // what `chosen` is told
        std::string label;   // the button's text
    };
    using Chosen = std::function<void(const std::string& key)>;

    // A connection of its own to the session's bus (none when it has none).
    explicit StandingNotification(Chosen chosen);
    ~StandingNotification();
    StandingNotification(const StandingNotification&) = delete;
    StandingNotification& operator=(const StandingNotification&) = delete;

    // Handles the server's answers on this event loop.
    [[nodiscard]] Result attach(sd_event* events);

    // Whether the server shows actions; without them the body must say how to
    // choose instead.
    [[nodiscard]] bool offersActions() const { return offersActions_; }
    // Shows the notification, or replaces the one shown; the text as text
    // (escaped for a server that reads markup), the actions only where the
    // server shows them.
    [[nodiscard]] Result show(const std::string& summary, const std::string& body, const std::vector<Action>& actions);
    // Takes it off the screen; nothing when none is shown.
    void close();
    // The server's number for the one shown, 0 when none is.
    [[nodiscard]] std::uint32_t shownId() const { return id_; }

private:
    static int actionInvoked(sd_bus_message* message, void* self, sd_bus_error*);
    static int notificationClosed(sd_bus_message* message, void* self, sd_bus_error*);

    BusConnection bus_;
    Chosen chosen_;
    bool offersActions_ = false;
    bool readsMarkup_ = true;
    std::uint32_t id_ = 0;
    sd_bus_slot* invokedSlot_ = nullptr;
    sd_bus_slot* closedSlot_ = nullptr;
};

} // namespace rivo
