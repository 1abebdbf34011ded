// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace rivo {

// A message that ends in something it names (a path, a drive, a reason) as
// a sentence: with a full stop, unless what it names already ends in one, or
// in a colon as a drive does ("drive G:"), a question or an exclamation
// mark, which then ends the sentence.
[[nodiscard]] inline std::string Sentence(std::string text)
{
    if (text.empty())
        return text;
    const char last = text.back();
    if (last != '.' && last != ':' && last != '?' && last != '!')
        text += '.';
    return text;
}

} // namespace rivo
