// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks that work run in a limited child hands back its answer whole, and
// that a crash, an abort, a hang, a loop, a swelling or a write there is no
// answer, with the caller going on.
#include "disc/LimitedChild.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>

using namespace rivo;

// Each test passes a lambda to RunInLimitedChild and judges the optional string that comes back. A
// filled optional is an answer, even an empty string, and an empty optional means the work gave
// none. The first two tests run under the default limits, checking the answer's bytes and the
// child's open descriptors. The last passes shortened ChildLimits and runs one misbehaving lambda
// after another from the same process.
TEST(LimitedChild, HandsBackTheAnswerWhole)
{
    // 3 MiB is far more than a Linux pipe holds by default (64 KiB), so the answer can't pass in
    // one buffered write.
    const std::string big(3 << 20, 'a');
    EXPECT_EQ(RunInLimitedChild([&] { return std::optional(big); }), big);
    EXPECT_EQ(RunInLimitedChild([] { return std::optional(std::string()); }), "");
    EXPECT_FALSE(RunInLimitedChild([] { return std::optional<std::string>(); }));
}

TEST(LimitedChild, OnlyTheStandardDescriptorsAndThePipeAreOpen)
{
    const int extra = ::open("/dev/null", O_RDONLY); // not inherited: no O_CLOEXEC on purpose
    ASSERT_GE(extra, 0);
    const std::optional<std::string> open = RunInLimitedChild([] {
        std::string names;
        DIR* dir = opendir("/proc/self/fd");
        // Listing the folder opens a descriptor of its own, which is left out along with "." and
        // "..".
        while (const dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.' && std::atoi(entry->d_name) != dirfd(dir))
                names += std::string(entry->d_name) + " ";
        closedir(dir);
        return std::optional(names);
    });
    ::close(extra);
    // The match is exact: a leaked descriptor would add its number, and a missing answer fails
    // too.
    EXPECT_EQ(open, "0 1 2 3 ");
}

TEST(LimitedChild, AnyOtherEndIsNoAnswer)
{
    TempDir dir;
    const std::string file = (dir.path() / "written").string();
    ChildLimits quick;
    // pause() uses no processor time, so the processor limit can't end the hang; the wall time has
    // to.
    quick.wallTime = std::chrono::milliseconds(500);
    quick.processorSeconds = 1;
    struct Case {
        const char* what;
        ChildWork work;
    };
    std::vector<Case> cases = {
        {"an abort", [] { std::abort(); return std::optional<std::string>(); }},
        {"a hang, as on a FIFO", [] { pause(); return std::optional<std::string>(); }},
        {"a loop",
         [] {
             // The volatile read keeps the compiler from assuming that the loop ends and dropping
             // it.
             volatile bool forever = true;
             while (forever) {
             }
             return std::optional<std::string>();
         }},
        {"a write",
         [&file] {
             const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT, 0600);
             const bool wrote = fd >= 0 && ::write(fd, "x", 1) == 1;
             return std::optional(std::string(wrote ? "wrote" : "no"));
         }},
        {"an answer past its limit", [] { return std::optional(std::string((48 << 20) + 1, 'a')); }},
    };
#if !defined(__SANITIZE_ADDRESS__)
    // A sanitizer reports these itself, as findings.
    cases.push_back({"a crash", [] { std::raise(SIGSEGV); return std::optional<std::string>(); }});
    cases.push_back({"a swelling", [] {
                         std::string grown;
                         while (true)
                             grown.append(std::size_t(64) << 20, 'x');
                         // Never reached, but it gives the lambda its return type.
                         return std::optional(grown);
                     }});
#endif
    for (const Case& c : cases) {
        const std::optional<std::string> answer = RunInLimitedChild(c.work, quick);
        // The write may end the child or merely be refused, so "no" passes as well; "wrote" fails.
        EXPECT_TRUE(!answer || *answer == "no") << c.what;
    }
}
