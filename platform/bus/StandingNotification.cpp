// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "StandingNotification.h"

#include "NotificationServer.h"
#include "NotifyDesktop.h"

#include "core/ShownText.h"

#include <cstring>

namespace rivo {

using namespace NotificationServer;

namespace {

// An action's key as the server hands it back is outside input: a key
// longer than any Rivo offers is no choice of its.
constexpr std::size_t LongestActionKey = 256;
constexpr std::size_t MostActions = 16;

} // namespace

StandingNotification::StandingNotification(Chosen chosen) : bus_(OpenSessionBus()), chosen_(std::move(chosen))
{
    if (!bus_.connected())
        return;
    // When the server does not answer, the defaults stand: no actions are offered and the body is
    // escaped as markup.
    if (const auto capabilities = CapabilitiesOf(bus_)) {
        offersActions_ = capabilities->count("actions") != 0;
        readsMarkup_ = capabilities->count("body-markup") != 0;
    }
    // Matched before anything is shown, so that no answer is missed.
    sd_bus_match_signal(bus_.get(), &invokedSlot_, nullptr, Path, Interface, "ActionInvoked",
                        &StandingNotification::actionInvoked, this);
    // The slots hand `this` to the callbacks, so the object must stay at one address while they
    // exist; that is why it cannot be copied.
    sd_bus_match_signal(bus_.get(), &closedSlot_, nullptr, Path, Interface, "NotificationClosed",
                        &StandingNotification::notificationClosed, this);
}

// The order matters: the notification is closed while the connection still works, then the slots
// go so that no callback can reach a destroyed object, and last the event loop lets go of the bus.
StandingNotification::~StandingNotification()
{
    close();
    sd_bus_slot_unref(invokedSlot_);
    sd_bus_slot_unref(closedSlot_);
    if (bus_.connected())
        sd_bus_detach_event(bus_.get());
}

// The callbacks run when the bus is processed, which the loop does from here on. The loop must be
// the one the owner runs, or a chosen action is not reported.
Result StandingNotification::attach(sd_event* events)
{
    if (!bus_.connected())
        return Result::failure("there is no session bus");
    if (const int r = sd_bus_attach_event(bus_.get(), events, SD_EVENT_PRIORITY_NORMAL); r < 0)
        return Result::failure(std::string("the session bus cannot be watched: ") + std::strerror(-r));
    return Result::success();
}

Result StandingNotification::show(const std::string& summary, const std::string& body, const std::vector<Action>& actions)
{
    if (!bus_.connected())
        return Result::failure("there is no session bus");
    const std::string shownSummary = ShownText(summary);
    const std::string shownBody = readsMarkup_ ? MarkupEscaped(ShownText(body)) : ShownText(body);
    std::vector<std::string> labels;
    for (const Action& action : actions)
        labels.push_back(ShownText(action.label));
    const BusReply reply = CallMethod(bus_, Service, Path, Interface, "Notify", [&](sd_bus_message* call) {
        // id_ is the number to replace: 0 asks for a new notification, while 7 changes number 7 in
        // place.
        int r = sd_bus_message_append(call, "susss", "Rivo", id_, "org.rivo.Rivo", shownSummary.c_str(), shownBody.c_str());
        if (r < 0 || (r = sd_bus_message_open_container(call, 'a', "s")) < 0)
            return r;
        // The actions are one flat array of strings, key then label, so two actions make four
        // strings. Without action support it stays empty; of 20 actions the first 16 are sent.
        for (std::size_t i = 0; offersActions_ && i < actions.size() && i < MostActions; ++i) {
            if ((r = sd_bus_message_append(call, "ss", actions[i].key.c_str(), labels[i].c_str())) < 0)
                return r;
        }
        if ((r = sd_bus_message_close_container(call)) < 0)
            return r;
        // Resident: a server that keeps notifications after an action keeps
        // this one shown; it never expires (0).
        return sd_bus_message_append(call, "a{sv}i", 3, "desktop-entry", "s", "org.rivo.Rivo", "urgency", "y", 1,
                                     "resident", "b", 1, 0);
    });
    if (!reply.message)
        return Result::failure("the notification service does not show it: " + reply.error, reply.errorName);
    std::uint32_t id = 0;
    // 0 stands for "none shown" in id_, so it cannot be taken as a number. A failed show leaves
    // id_ as it was, and close() can still remove the earlier notification.
    if (sd_bus_message_read_basic(reply.message.get(), 'u', &id) <= 0 || id == 0)
        return Result::failure("the notification service gave no number for it");
    id_ = id;
    return Result::success();
}

void StandingNotification::close()
{
    if (id_ == 0 || !bus_.connected())
        return;
    const std::uint32_t id = id_;
    // Cleared before the call, so the NotificationClosed signal that follows matches nothing and,
    // even if the call fails, the next show() starts a new notification.
    id_ = 0;
    (void)CallMethod(bus_, Service, Path, Interface, "CloseNotification",
                     [id](sd_bus_message* call) { return sd_bus_message_append(call, "u", id); });
}

int StandingNotification::actionInvoked(sd_bus_message* message, void* self, sd_bus_error*)
{
    auto* notification = static_cast<StandingNotification*>(self);
    std::uint32_t id = 0;
    const char* key = nullptr;
    if (sd_bus_message_read(message, "us", &id, &key) < 0 || !key)
        return 0;
    // The signal can concern another program's notification; the number tells them apart. The test
    // for 0 matters while none is shown, when id_ is 0 too.
    if (id == 0 || id != notification->id_ || std::strlen(key) > LongestActionKey)
        return 0;
    // Calling an empty std::function would throw, so an owner that gave no callback is passed
    // over.
    if (notification->chosen_)
        notification->chosen_(key);
    // 0 leaves the message to other handlers that match it.
    return 0;
}

int StandingNotification::notificationClosed(sd_bus_message* message, void* self, sd_bus_error*)
{
    auto* notification = static_cast<StandingNotification*>(self);
    std::uint32_t id = 0;
    std::uint32_t reason = 0;
    if (sd_bus_message_read(message, "uu", &id, &reason) >= 0 && id != 0 && id == notification->id_)
        notification->id_ = 0;   // dismissed: the next show makes a new one
    return 0;
}

} // namespace rivo
