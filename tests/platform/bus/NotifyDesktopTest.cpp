// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks that a session bus that never answers is no notification, and
// keeps no one waiting: the D-Bus library alone would wait 90 s for its
// authentication, the watcher and the windows wait a few seconds at most.
#include "platform/bus/NotifyDesktop.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <future>

using namespace rivo;

namespace {

TEST(NotifyDesktop, ASessionBusThatNeverAnswersIsNoNotificationAndKeepsNoOneWaiting)
{
    TempDir dir;
    const std::string path = (dir.path() / "bus").string();
    // Connections are taken into the backlog and never read.
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 8), 0);
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + path).c_str(), 1);

    std::future<bool> told = std::async(std::launch::async, [] { return NotifyDesktop("There is no disc in drive E:"); });
    ASSERT_EQ(told.wait_for(std::chrono::seconds(30)), std::future_status::ready) << "still waiting for the bus";
    EXPECT_FALSE(told.get());
    close(listener);
}

} // namespace
