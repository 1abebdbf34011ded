// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks which socket file a bus address names, and the wait for it while there is no system bus: inotify on its folder, a few retries, then nothing.
#include "watch/BusSocketWait.h"

#include "support/TempDir.h"

#include <systemd/sd-event.h>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

using namespace rivo;

TEST(BusSocketPath, TheFirstUnixPathOfTheAddressListWithItsEscapesUndone)
{
    const struct {
        const char* address;
        const char* socket;
    } cases[] = {
        {"unix:path=/run/dbus/system_bus_socket", "/run/dbus/system_bus_socket"},
        {"unix:guid=1234,path=/tmp/a%20b/bus", "/tmp/a b/bus"},
        {"unix:abstract=/tmp/dbus-x;unix:path=/run/second", "/run/second"},
        {"tcp:host=localhost,port=1234", ""},
        {"unix:abstract=/tmp/dbus-x", ""},
        {"unix:path=relative/bus", ""},
        {"unix:path=/broken%2", ""},
        {"unix:path=/broken%zz", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BusSocketPath(c.address), c.socket) << c.address;
}

namespace {

// Handles whatever is ready on the loop now, without waiting for more.
void HandleReady(sd_event* events)
{
    for (int round = 0; round < 20 && sd_event_run(events, 0) > 0; ++round) {
    }
}

} // namespace

// The socket's folders made one after the other, an unrelated file, then the
// socket itself: only the socket asks for the bus, a bus that does not
// answer is asked again after a wait, and once it answered nothing asks.
TEST(BusSocketWait, AsksWhenTheSocketAppearsRetriesUntilTheBusAnswersAndThenStops)
{
    TempDir dir;
    const std::filesystem::path socket = dir.path() / "run/dbus/bus";
    sd_event* events = nullptr;
    ASSERT_GE(sd_event_new(&events), 0);
    const std::unique_ptr<sd_event, sd_event* (*)(sd_event*)> loop(events, sd_event_unref);
    int asked = 0;
    BusSocketWait wait(events, socket.string(), [&asked] { return ++asked == 3; });

    std::filesystem::create_directories(socket.parent_path());
    dir.write("run/dbus/other", "not the bus");
    HandleReady(events);
    HandleReady(events);
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(wait.waiting());

    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listening, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socket.c_str());
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (wait.waiting() && std::chrono::steady_clock::now() < end)
        sd_event_run(events, 100000);
    EXPECT_EQ(asked, 3);
    EXPECT_FALSE(wait.waiting());

    dir.write("run/dbus/later", "after the bus answered");
    HandleReady(events);
    EXPECT_EQ(asked, 3);
    ::close(listening);
}
