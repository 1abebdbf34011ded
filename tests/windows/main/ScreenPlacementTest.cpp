// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks that a window's stored place is moved just enough to lie on the
// screen's available area.
#include "windows/ScreenPlacement.h"

#include <gtest/gtest.h>

using namespace rivo;

TEST(ScreenPlacement, AWindowMovesJustEnoughToLieOnTheScreen)
{
    // 1280 x 800 at a scale factor of 2, a panel along the top.
    const QRect available(0, 24, 640, 376);
    struct Case {
        const char* name;
        QRect stored;
        QRect placed;
    };
    const Case cases[] = {
        {"fits", QRect(63, 199, 355, 100), QRect(63, 199, 355, 100)},
        {"picture window below the bottom", QRect(63, 199, 355, 228), QRect(63, 172, 355, 228)},
        {"tips window below the bottom", QRect(8, 300, 561, 152), QRect(8, 248, 561, 152)},
        {"under the panel", QRect(75, 10, 365, 100), QRect(75, 24, 365, 100)},
        {"past the right edge", QRect(600, 100, 100, 50), QRect(540, 100, 100, 50)},
        {"left of the screen", QRect(-20, 100, 100, 50), QRect(0, 100, 100, 50)},
        {"larger than the area keeps its top left on it", QRect(10, 10, 700, 500), QRect(0, 24, 700, 500)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MovedOnto(c.stored, available), c.placed) << c.name;
}
