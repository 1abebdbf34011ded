// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks when a file's stamp may stand for its bytes: only once the file's
// last change lies more than two seconds before the look, whatever the
// grain of its times.
#include "base/FileStamp.h"

#include <gtest/gtest.h>

using namespace rivo;

TEST(FileStamp, OnlyAChangeMoreThanTwoSecondsBeforeTheLookVouches)
{
    constexpr std::int64_t Ms = 1'000'000;
    constexpr std::int64_t At = 1'800'000'000'000'000'000;   // when the file was looked at
    struct Case {
        const char* what;
        std::int64_t statusChanged;
        bool vouches;
    };
    const Case cases[] = {
        {"changed a minute before", At - 60'000 * Ms - 123'457, true},
        {"changed 2.1 s before, in nanoseconds", At - 2'100 * Ms - 7, true},
        {"changed 1.9 s before, in nanoseconds", At - 1'900 * Ms - 7, false},
        {"changed 30 ms before", At - 30 * Ms - 7, false},
        {"changed at the look", At, false},
        {"changed after the look (a clock behind)", At + 3'000 * Ms + 7, false},
        {"whole seconds, 1 s before", At - 1'000 * Ms, false},
        {"whole seconds (FAT's two), 2 s before", At - 2'000 * Ms, false},
        {"whole seconds, 3 s before", At - 3'000 * Ms, true},
    };
    for (const Case& c : cases) {
        FileStamp stamp;
        stamp.statusChanged = c.statusChanged;
        EXPECT_EQ(StampVouches(stamp, At), c.vouches) << c.what;
    }
    FileStamp stamp;
    stamp.statusChanged = At - 60'000 * Ms;
    EXPECT_FALSE(StampVouches(stamp, 0)) << "no clock, no stamp";
}
