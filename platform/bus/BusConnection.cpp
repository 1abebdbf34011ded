// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "BusConnection.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace rivo {

namespace {

// A connection whose bus has answered (authentication and Hello) within
// AnswerWithinUsec, or none: the library alone would wait for the
// authentication far longer.
BusConnection Bounded(sd_bus* bus)
{
    // Owns the reference from here on, so the early return below releases the bus as well.
    BusConnection connection(bus);
    // What the library waits for on its own (adding a match, say) is bounded too.
    sd_bus_set_method_call_timeout(bus, AnswerWithinUsec);
    if (!ProcessUntil(bus, AnswerWithinUsec, [bus] { return sd_bus_is_ready(bus) > 0; }))
        return {};
    return connection;
}

BusConnection Opened(int (*open)(sd_bus**))
{
    sd_bus* bus = nullptr;
    if (open(&bus) < 0)
        return {};
    return Bounded(bus);
}

// A path as the value of a D-Bus address.
std::string AddressValue(const std::string& path)
{
    std::string escaped;
    for (const char c : path) {
        // Unsigned, because a plain char may be negative: byte 0xC3 would then be widened to
        // ffffffc3 by the %02x below.
        const auto u = static_cast<unsigned char>(c);
        if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || c == '/' || c == '.' ||
            c == '_' || c == '-') {
            escaped += c;
        } else {
            // Room for the percent sign, two digits and the closing NUL. A space becomes %20, so
            // "/run/a b" is written "/run/a%20b"; a raw comma or semicolon would end the value
            // early.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02x", u);
            escaped += hex;
        }
    }
    return escaped;
}

} // namespace

bool ProcessUntil(sd_bus* bus, std::uint64_t withinUsec, const std::function<bool()>& done)
{
    // The end is fixed once on the steady clock, so neither repeated waits nor a change of the
    // system time stretches it. done() is asked before the clock is, so a condition that already
    // holds succeeds even with withinUsec 0.
    const auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(withinUsec);
    while (!done()) {
        const int r = sd_bus_process(bus, nullptr);
        if (r < 0)
            return false;
        // Something was handled and more may be queued, so done() is asked again before waiting.
        if (r > 0)
            continue;
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(end - std::chrono::steady_clock::now());
        // A wait that merely times out does not fail here; the next round finds no time left and
        // gives false.
        if (left.count() <= 0 || sd_bus_wait(bus, static_cast<std::uint64_t>(left.count())) < 0)
            return false;
    }
    return true;
}

BusConnection OpenSystemBus()
{
    return Opened(sd_bus_open_system);
}

BusConnection OpenSessionBus()
{
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address)
        return Opened(sd_bus_open_user);
    // An empty address names none: the session's bus is then the runtime folder's.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    // The error_code overload reports a folder that cannot be read as "not there" instead of
    // throwing.
    if (!runtime || !*runtime || !std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec))
        return {};
    sd_bus* bus = nullptr;
    if (sd_bus_new(&bus) < 0)
        return {};
    const std::string at = "unix:path=" + AddressValue((std::filesystem::path(runtime) / "bus").string());
    // Being a bus client makes the start send Hello, which Bounded then waits for. No
    // BusConnection owns the bus yet, so a failure has to release it by hand.
    if (sd_bus_set_address(bus, at.c_str()) < 0 || sd_bus_set_bus_client(bus, 1) < 0 || sd_bus_start(bus) < 0) {
        sd_bus_unref(bus);
        return {};
    }
    return Bounded(bus);
}

BusReply CallMethod(const BusConnection& bus, const char* service, const std::string& path, const char* interface,
                    const char* member, const BusArguments& arguments)
{
    BusReply reply;
    if (!bus.get()) {
        reply.error = "there is no bus";
        return reply;
    }
    sd_bus_message* call = nullptr;
    int r = sd_bus_message_new_method_call(bus.get(), &call, service, path.c_str(), interface, member);
    if (r < 0) {
        reply.error = std::string("the call cannot be made: ") + std::strerror(-r);
        return reply;
    }
    // Releases the call on each return below, whether its arguments failed, the bus refused it or
    // it was answered.
    const BusMessage owned(call);
    if (arguments && (r = arguments(call)) < 0) {
        reply.error = std::string("the call cannot be made: ") + std::strerror(-r);
        return reply;
    }
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* answer = nullptr;
    r = sd_bus_call(bus.get(), call, AnswerWithinUsec, &error, &answer);
    if (r < 0) {
        // The error's strings are copied before sd_bus_error_free gives them up. The sentence
        // falls back from the service's message to the error's name, then to the errno text.
        reply.errorName = error.name ? error.name : "";
        if (error.message && *error.message)
            reply.error = error.message;
        else if (!reply.errorName.empty())
            reply.error = reply.errorName;
        else
            reply.error = std::strerror(-r);
        sd_bus_error_free(&error);
        return reply;
    }
    sd_bus_error_free(&error);
    reply.message.reset(answer);
    return reply;
}

int AppendNoOptions(sd_bus_message* call)
{
    // The 0 is the number of entries that follow, which makes an empty dictionary.
    return sd_bus_message_append(call, "a{sv}", 0);
}

} // namespace rivo
