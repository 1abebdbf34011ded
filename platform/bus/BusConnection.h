// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Result.h"

#include <systemd/sd-bus.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace rivo {

struct BusMessageRelease {
    void operator()(sd_bus_message* message) const { sd_bus_message_unref(message); }
};
using BusMessage = std::unique_ptr<sd_bus_message, BusMessageRelease>;

// Every call on a bus is answered within this, or fails.
inline constexpr std::uint64_t AnswerWithinUsec = 3'000'000;

// A connection to a message bus (sd-bus), shared by every copy; none when
// the bus could not be reached.
class BusConnection {
public:
    BusConnection() = default;
    // Takes over the reference the caller holds.
    explicit BusConnection(sd_bus* bus) : bus_(bus) {}
    BusConnection(const BusConnection& other) : bus_(other.bus_ ? sd_bus_ref(other.bus_) : nullptr) {}
    BusConnection(BusConnection&& other) noexcept : bus_(other.bus_) { other.bus_ = nullptr; }
    BusConnection& operator=(BusConnection other) noexcept
    {
        std::swap(bus_, other.bus_);
        return *this;
    }
    ~BusConnection() { sd_bus_unref(bus_); }

    [[nodiscard]] bool connected() const { return bus_ && sd_bus_is_open(bus_) > 0; }
    [[nodiscard]] sd_bus* get() const { return bus_; }

private:
    sd_bus* bus_ = nullptr;
};

// A connection of its own to the system bus (DBUS_SYSTEM_BUS_ADDRESS, else
// the system's), or to the session's bus (DBUS_SESSION_BUS_ADDRESS, else
// $XDG_RUNTIME_DIR/bus; an empty address names none, and none is ever
// started for it); none when it cannot be reached.
[[nodiscard]] BusConnection OpenSystemBus();
[[nodiscard]] BusConnection OpenSessionBus();

// A call's answer; on failure the error's sentence for the user and its
// D-Bus name.
struct BusReply : Result {
    BusMessage message;      // the answer; null when the call failed
};

// Appends a call's arguments; a negative errno when it cannot.
using BusArguments = std::function<int(sd_bus_message*)>;

// Calls a method and waits for its answer, at most AnswerWithinUsec.
[[nodiscard]] BusReply CallMethod(const BusConnection& bus, const char* service, const std::string& path,
                                  const char* interface, const char* member, const BusArguments& arguments = {});

// Handles the bus's messages (its signals' callbacks run) until done() holds
// or withinUsec have passed; false when it did not hold by then, or the bus
// failed.
[[nodiscard]] bool ProcessUntil(sd_bus* bus, std::uint64_t withinUsec, const std::function<bool()>& done);

// The options argument (a{sv}) with nothing in it.
int AppendNoOptions(sd_bus_message* call);

} // namespace rivo
