// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks how a failure reaches the user: through the session's notification
// service when there is one, else through the error box.
#include "platform/widgets/DesktopNotification.h"

#include "fakes/FakeServices.h"
#include "support/PrivateBus.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace rivo;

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
    notice.tell("Drive E: holds no disc.");
    EXPECT_EQ(dialogs.errors.size(), 1u);
    const std::string log = bus.notifications();
    // Titled with what failed, as the error box is.
    EXPECT_NE(log.find("Notify \"Rivo\" 0 \"org.rivo.Rivo\" \"Rivo: drive E: holds no disc\" \"Drive E: holds no disc.\""),
              std::string::npos) << log;
    EXPECT_NE(log.find("\"desktop-entry\": \"org.rivo.Rivo\""), std::string::npos) << log;
    EXPECT_NE(log.find("\"urgency\": 1"), std::string::npos) << log;
}

// A disc's label reaches the body through a mount error: a server that reads
// markup gets it escaped, one that does not gets the text as it is; control
// characters are escaped for both.
const std::string Hostile = "Could not mount <b>Evil</b> <img src='/etc/passwd'> & <i>\x1b[31m";

void ExpectBody(const std::string& capabilities, const std::string& body)
{
    TempDir dir;
    PrivateBus bus(dir.path());
    if (!bus.ready())
        GTEST_SKIP() << "needs dbus-daemon and python3-dbusmock";
    for (const auto& [name, value] : bus.environment())
        setenv(name.c_str(), value.c_str(), 1);
    ASSERT_TRUE(bus.startNotifications(capabilities));
    FakeDialogs dialogs;
    DesktopNotification(dialogs).tell(Hostile);
    EXPECT_TRUE(dialogs.errors.empty());
    const std::string log = bus.notifications();
    EXPECT_NE(log.find("GetCapabilities"), std::string::npos) << log;
    EXPECT_NE(log.find("\"Rivo\" \"" + body + "\""), std::string::npos) << log;
}

TEST(DesktopNotification, ServerThatReadsMarkupGetsTheBodyEscaped)
{
    ExpectBody("", "Could not mount &lt;b&gt;Evil&lt;/b&gt; &lt;img src='/etc/passwd'&gt; &amp; &lt;i&gt;\\x1b[31m");
}

TEST(DesktopNotification, ServerWithoutMarkupGetsTheBodyAsText)
{
    ExpectBody("body actions", "Could not mount <b>Evil</b> <img src='/etc/passwd'> & <i>\\x1b[31m");
}

} // namespace
