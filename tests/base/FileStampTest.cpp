// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks when a file's stamp may stand for its bytes: only once the file's
// last change lies further back than the clock's tick and the grain of the
// file system's times.
#include "base/FileStamp.h"

#include <gtest/gtest.h>

using namespace rivo;

TEST(FileStamp, OnlyAChangeLongEnoughBeforeTheLookVouches)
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
        {"changed 30 ms before, in nanoseconds", At - 30 * Ms - 7, true},
        {"changed 5 ms before", At - 5 * Ms - 7, false},
        {"changed at the look", At, false},
        {"changed after the look (a clock behind)", At + 3'000 * Ms + 7, false},
        {"whole seconds (or FAT's two), 1 s before", At - 1'000 * Ms, false},
        {"whole seconds, 3 s before", At - 3'000 * Ms, true},
        {"hundredths of a second, 30 ms before", At - 30 * Ms, false},
        {"hundredths of a second, 50 ms before", At - 50 * Ms, true},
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
