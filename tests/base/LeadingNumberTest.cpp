// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the reader of a data-file field's leading number: blanks, sign, trailing text and clamping.
#include "base/LeadingNumber.h"

#include <gtest/gtest.h>

using namespace rivo;

TEST(LeadingNumber, NumbersReadTheWayTheyAreNeeded)
{
    EXPECT_EQ(LeadingNumber<int>(" 12"), 12);
    // The editor's identity field reads the same way: a tab is a blank too.
    EXPECT_EQ(LeadingNumber<std::int32_t>("\t 7"), 7);
    EXPECT_EQ(LeadingNumber<int>("-3"), -3);
    EXPECT_EQ(LeadingNumber<int>("12abc"), 12);
    EXPECT_EQ(LeadingNumber<int>("abc"), 0);
    EXPECT_EQ(LeadingNumber<int>(""), 0);
    EXPECT_EQ(LeadingNumber<int>("99999999999999"), 2147483647);
    EXPECT_EQ(LeadingNumber<int>("-99999999999999"), -2147483647 - 1);
}
