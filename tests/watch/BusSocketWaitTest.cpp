// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks which socket file a bus address names, the one the watcher waits for while there is no system bus.
#include "watch/BusSocketWait.h"

#include <gtest/gtest.h>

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
