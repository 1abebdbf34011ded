// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the save's lock file: what it records of its holder, and when a
// lock file left behind is taken over.
#include "platform/linux/SaveLock.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace rivo;

namespace {

// Stands in for the real question whether a process runs, so the outcome does not depend on the
// machine: 100 is alive and any other number is gone.
bool Alive(long pid) { return pid == 100; }

} // namespace

TEST(SaveLock, ALockLeftBehindIsTakenOverByTheseRules)
{
    constexpr std::int64_t Now = 1'800'000'000;
    struct Case {
        const char* what;
        LockHolder holder;
        bool stale;
    };
    // On this machine a dead process makes the lock stale after 1 second, and a live one does not
    // protect a lock 600 seconds old. For another machine the process number says nothing, so age
    // decides: exactly LockStandsSeconds still stands, one second more does not, and a time ahead
    // of Now counts as fresh.
    const Case cases[] = {
        {"this machine, process gone", {"here", 200, Now - 1, "t"}, true},
        {"this machine, process alive", {"here", 100, Now - 1, "t"}, false},
        {"this machine, process alive, older than a save takes (the number reused)", {"here", 100, Now - 600, "t"}, true},
        {"another machine, fresh", {"there", 200, Now - 5, "t"}, false},
        {"another machine, its clock ahead", {"there", 200, Now + 30, "t"}, false},
        {"another machine, older than a save takes", {"there", 100, Now - LockStandsSeconds - 1, "t"}, true},
        {"another machine, just within the bound", {"there", 100, Now - LockStandsSeconds, "t"}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LockIsStale(c.holder, "here", Now, Alive), c.stale) << c.what;
}

TEST(SaveLock, TheLockFileNamesItsHolder)
{
    const LockHolder holder {"kitchen-pc", 4242, 1'800'000'000, "0123abcd"};
    EXPECT_EQ(FormatLockHolder(holder), "kitchen-pc 4242 1800000000 0123abcd\n");
    EXPECT_EQ(ParseLockHolder(FormatLockHolder(holder)), holder);
    // A missing newline is refused even when the four fields are there, so a half-written file is
    // not taken for a holder. Too few or too many fields and a process that is not a number are
    // refused too.
    for (const char* garbled : {"", "kitchen-pc 4242 1800000000 0123abcd", "kitchen-pc 4242 1800000000\n",
                                "kitchen-pc x 1800000000 t\n", "kitchen-pc 1 2 t extra\n", "\x89PNG\r\n\x1a\n"})
        EXPECT_FALSE(ParseLockHolder(garbled)) << garbled;
}

TEST(SaveLock, HeldWhileItLastsAndGoneAfter)
{
    TempDir dir;
    const std::filesystem::path folder = dir.path();
    {
        SaveLock lock;
        ASSERT_EQ(lock.acquire(folder).error, 0);
        EXPECT_TRUE(lock.stillHeld());
        const std::optional<LockHolder> holder = ParseLockHolder(dir.read(SaveLock::FileName));
        ASSERT_TRUE(holder);
        EXPECT_EQ(holder->host, ThisHost());
        EXPECT_EQ(holder->pid, getpid());

        // Another copy that took the file over keeps it.
        std::ofstream(folder / SaveLock::FileName, std::ios::trunc) << "elsewhere 1 1 other\n";
        // The file now names another holder, so its mere existence is not enough for the lock to
        // count as held.
        EXPECT_FALSE(lock.stillHeld());
    }
    // The lock went out of scope without removing the file, because it was no longer its own.
    EXPECT_EQ(dir.read(SaveLock::FileName), "elsewhere 1 1 other\n");
    std::filesystem::remove(folder / SaveLock::FileName);
    {
        SaveLock lock;
        ASSERT_EQ(lock.acquire(folder).error, 0);
    }
    // An undisturbed lock removes its file when it goes out of scope and leaves nothing else in
    // the folder.
    EXPECT_EQ(EntriesOf(folder), std::vector<std::string> {});
}
