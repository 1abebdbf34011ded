// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the notification that stays with a real notification server, dunst
// on Xvfb and a private session bus: its actions chosen from dunst's own menu
// reach the chooser as ActionInvoked, a new text replaces it in place, and
// closing takes it off the screen; a server without actions gets none.
#include "platform/bus/StandingNotification.h"

#include "support/PrivateBus.h"
#include "support/Process.h"
#include "support/RunFixtures.h"
#include "support/TempDir.h"
#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

using namespace rivo;

namespace {

// Runs the event loop until the condition holds, for at most 10 s.
template <typename Condition>
bool RunUntil(sd_event* events, Condition condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition() && std::chrono::steady_clock::now() < end)
        sd_event_run(events, 50000);
    return condition();
}

class StandingNotificationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bus = std::make_unique<PrivateBus>(dir.path() / "bus");
        if (!bus->ready())
            GTEST_SKIP() << "needs dbus-daemon";
        for (const auto& [name, value] : bus->environment())
            setenv(name.c_str(), value.c_str(), 1);
        ASSERT_GE(sd_event_new(&events), 0);
    }
    void TearDown() override { sd_event_unref(events); }

    // dunst on its own display; its menu of actions is a script that picks
    // the line naming `pick` (dunst hands the menu to dmenu, one line an action).
    bool startDunst(const std::string& pick)
    {
        if (!HaveProgram("dunst") || !HaveProgram("dunstctl") || !HaveProgram("Xvfb"))
            return false;
        display = std::make_unique<VirtualDisplay>("800x600x24");
        if (display->name().empty())
            return false;
        const std::string menu = dir.write("pick.sh", "#!/bin/sh\ngrep -F '" + pick + "' | head -n 1\n").string();
        chmod(menu.c_str(), 0755);
        const std::string config = dir.write("dunstrc", "[global]\ndmenu = " + menu + "\n").string();
        environment = bus->environment();
        environment["DISPLAY"] = display->name();
        dunst = std::make_unique<Process>(std::vector<std::string> {"dunst", "-conf", config}, dir.str(), environment,
                                          (dir.path() / "dunst.log").string());
        return bus->mock({"wait", "org.freedesktop.Notifications", "session"});
    }
    std::string dunstctl(const std::vector<std::string>& arguments) const
    {
        std::vector<std::string> argv = {"dunstctl"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return RunProgram(argv, dir.str(), environment).output;
    }

    TempDir dir;
    std::unique_ptr<PrivateBus> bus;
    std::unique_ptr<VirtualDisplay> display;
    std::unique_ptr<Process> dunst;
    std::map<std::string, std::string> environment;
    sd_event* events = nullptr;
};

TEST_F(StandingNotificationTest, AnActionChosenInTheServersMenuReachesTheChooser)
{
    if (!startDunst("Disc 3"))
        GTEST_SKIP() << "needs dunst, dunstctl and Xvfb";
    std::string chosen;
    StandingNotification notification([&chosen](const std::string& key) { chosen = key; });
    ASSERT_TRUE(notification.attach(events).ok());
    ASSERT_TRUE(notification.offersActions());

    const std::vector<StandingNotification::Action> actions = {{"disc-2", "Disc 2"}, {"disc-3", "Disc 3"}};
    ASSERT_TRUE(notification.show("Saga", "Saga: disc 1 of 3 in drive E:", actions).ok());
    const std::uint32_t first = notification.shownId();
    EXPECT_NE(first, 0u);
    // A new text replaces the notification in place.
    ASSERT_TRUE(notification.show("Saga", "Saga: disc 1 of 3 in drive E: <b>now</b>", actions).ok());
    EXPECT_EQ(notification.shownId(), first);
    ASSERT_TRUE(WaitFor([&] { return dunstctl({"count", "displayed"}).find('1') == 0; })) << dunstctl({"count"});

    dunstctl({"context"});
    ASSERT_TRUE(RunUntil(events, [&] { return !chosen.empty(); })) << dir.read("dunst.log");
    EXPECT_EQ(chosen, "disc-3");

    notification.close();
    EXPECT_EQ(notification.shownId(), 0u);
    EXPECT_TRUE(WaitFor([&] { return dunstctl({"count", "displayed"}).find('0') == 0; })) << dunstctl({"count"});
}

TEST_F(StandingNotificationTest, AServerWithoutActionsGetsNone)
{
    if (!bus->startNotifications("body persistence"))
        GTEST_SKIP() << "needs python3-dbusmock";
    StandingNotification notification([](const std::string&) {});
    EXPECT_FALSE(notification.offersActions());
    ASSERT_TRUE(notification.show("Saga", "Saga: disc 1 of 3 in drive E:", {{"disc-2", "Disc 2"}}).ok());
    const std::string log = bus->notifications();
    EXPECT_NE(log.find("disc 1 of 3"), std::string::npos) << log;
    EXPECT_EQ(log.find("disc-2"), std::string::npos) << log;
}

} // namespace
