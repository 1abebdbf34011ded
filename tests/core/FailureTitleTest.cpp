// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the title a failure's box and notification get from its message.
#include "core/FailureTitle.h"

#include <gtest/gtest.h>

using namespace rivo;

namespace {

// Turns whole failure messages into titles and compares each with the opening it should keep.
// Repeated builds the run of two-byte characters that shows whether a long title is cut inside
// one.
std::string Repeated(const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

} // namespace

TEST(FailureTitle, NamesWhatFailedFromTheMessagesOpening)
{
    struct Case {
        std::string message;
        std::string title;
    };
    // The colon of "Drive Q:" and the dot in RIVO.DAT do not end a title. A long one keeps at most
    // 80 bytes before the ellipsis: "Rivo: " and 74 letters make 80. "Rivo: could not read " takes
    // 21, so 29 two-byte characters reach 79 and a thirtieth would reach 81.
    const Case cases[] = {
        {"Could not start E:\\NOSUCH.EXE: there is no such program. To correct ...", "Rivo: could not start E:\\NOSUCH.EXE"},
        {"Drive Q: does not exist. Start Rivo with ...", "Rivo: drive Q: does not exist"},
        {"Drive G: holds no disc. Put a disc in the drive ...", "Rivo: drive G: holds no disc"},
        {"RIVO.DAT could not be saved: the disk is full.", "Rivo: RIVO.DAT could not be saved"},
        {"\"/x/a.iso\" is not a readable disc image. Rivo opens ...", "Rivo: \"/x/a.iso\" is not a readable disc image"},
        {"One sentence alone", "Rivo: one sentence alone"},
        {"", "Rivo"},
        {std::string(100, 'a') + ".", "Rivo: " + std::string(74, 'a') + "\u2026"},
        // Cut between whole characters only.
        {"Could not read " + Repeated("\u00e9", 30) + ": gone.", "Rivo: could not read " + Repeated("\u00e9", 29) + "\u2026"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FailureTitle(c.message), c.title) << c.message;
}
