// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks that a message ending in a name gets one stop, never a second.
#include "base/Sentence.h"

#include <gtest/gtest.h>

using namespace rivo;

TEST(Sentence, EndsWithOneStopWhateverTheNameEndsIn)
{
    const std::pair<const char*, const char*> cases[] = {
        {"There is no disc in drive G:", "There is no disc in drive G:"},
        {"Could not read /media/CD.", "Could not read /media/CD."},
        {"Could not start run.sh: No such file or directory", "Could not start run.sh: No such file or directory."},
        {"The help key stays 12", "The help key stays 12."},
        {"Is it there?", "Is it there?"},
        {"", ""},
    };
    for (const auto& [text, sentence] : cases)
        EXPECT_EQ(Sentence(text), sentence) << text;
}
