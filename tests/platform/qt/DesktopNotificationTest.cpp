// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks how a failure reaches the user: through the session's notification
// service when there is one, else through the error box.
#include "platform/qt/DesktopNotification.h"

#include "fakes/FakeServices.h"
#include "support/PrivateBus.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(DesktopNotification, NotifiesWhenTheSessionHasAServiceElseShowsTheErrorBox)
{
    TempDir dir;
    PrivateBus bus(dir.path());
    if (!bus.ready())
        GTEST_SKIP() << "needs dbus-daemon and python3-dbusmock";
    for (const auto& [name, value] : bus.environment())
        setenv(name.c_str(), value.c_str(), 1);
    FakeDialogs dialogs;
    DesktopNotification notice(dialogs);

    notice.tell("Game: could not start \"E:\\RUN.EXE\"");
    EXPECT_EQ(dialogs.errors, std::vector<std::string> {"Game: could not start \"E:\\RUN.EXE\""});

    ASSERT_TRUE(bus.startNotifications());
    notice.tell("There is no disc in drive E:.");
    EXPECT_EQ(dialogs.errors.size(), 1u);
    const std::string log = bus.notifications();
    EXPECT_NE(log.find("Notify \"Rivo\" 0 \"rivo\" \"Rivo\" \"There is no disc in drive E:.\""), std::string::npos) << log;
}

} // namespace
