// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the watcher's start-up children with real processes: one that says
// it has shown a window runs on, one that shows none in time is ended and
// its drive is free again, one drive runs one start-up at a time, and each
// is marked as the watcher's.
#include "watch/StartupChildren.h"
#include "support/TempDir.h"

#include <systemd/sd-event.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace rivo;

namespace {

// Stands in for a start-up: "shown" writes to the watcher's pipe first;
// each keeps the watcher's mark it was given in marked-ARGUMENT.
std::string Script(const TempDir& dir)
{
    dir.write("startup.sh", "#!/bin/sh\n"
                            "printf '%s' \"$RIVO_WATCHER_STARTUP\" > \"$(dirname \"$0\")/marked-$1\"\n"
                            "if [ \"$1\" = shown ]; then printf 1 >&\"$RIVO_SHOWN_FD\"; fi\n"
                            "sleep 4\n");
    const std::string path = (dir.path() / "startup.sh").string();
    chmod(path.c_str(), 0755);
    return path;
}

// Runs the loop until the condition holds, for at most 30 s.
template <typename Condition>
bool WaitFor(sd_event* events, Condition condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition() && std::chrono::steady_clock::now() < end)
        sd_event_run(events, 20000);
    return condition();
}

// What the watcher logs on standard error, caught in a file.
class CapturedErrors {
public:
    explicit CapturedErrors(const TempDir& dir) : path_((dir.path() / "stderr.txt").string())
    {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int file = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(file, STDERR_FILENO);
        close(file);
    }
    ~CapturedErrors()
    {
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    [[nodiscard]] std::string text(const TempDir& dir) const { return dir.read("stderr.txt"); }

private:
    std::string path_;
    int saved_ = -1;
};

TEST(StartupChildren, AStartupThatShowsNoWindowInTimeIsEndedAndItsDriveFreed)
{
    TempDir dir;
    const std::string script = Script(dir);
    CapturedErrors errors(dir);
    sd_event* events = nullptr;
    ASSERT_GE(sd_event_new(&events), 0);
    const std::unique_ptr<sd_event, sd_event* (*)(sd_event*)> loop(events, sd_event_unref);
    // Long enough for a shell on a busy machine to say it is shown.
    StartupChildren startups(events, script, 1000);

    startups.start("E", "stuck", "drive E: now holds a.iso");
    startups.start("F", "shown", "drive F: now holds b.iso");
    startups.start("E", "stuck", "drive E: now holds c.iso");
    EXPECT_TRUE(startups.running("E"));
    EXPECT_TRUE(WaitFor(events, [&] { return !startups.running("E"); }));
    EXPECT_TRUE(startups.running("F")) << "it has shown its window: it runs as long as it needs";
    EXPECT_TRUE(WaitFor(events, [&] { return !startups.running("F"); }));

    const std::string log = errors.text(dir);
    EXPECT_NE(log.find("drive E: now holds c.iso, but the start-up for E still runs: nothing more is started"),
              std::string::npos) << log;
    EXPECT_NE(log.find("the start-up for E has shown no window after 1000 ms: it is ended"), std::string::npos) << log;
    EXPECT_EQ(log.find("the start-up for F has shown no window"), std::string::npos) << log;
    EXPECT_NE(log.find("the start-up for F ended with exit status 0"), std::string::npos) << log;
    // A drive gone by the time a start-up looks is then only logged.
    EXPECT_EQ(dir.read("marked-shown"), "1");
}

} // namespace
