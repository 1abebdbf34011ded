// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

namespace rivo {

// The number at the start of a text field, as the data files read theirs:
// leading blanks, an optional sign, then decimal digits; whatever follows the
// digits is ignored. No digits gives 0; a value outside the type is clamped
// to its nearest end.
template <typename Int>
[[nodiscard]] Int LeadingNumber(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    constexpr std::int64_t low = std::numeric_limits<Int>::min();
    constexpr std::int64_t high = std::numeric_limits<Int>::max();
    std::int64_t magnitude = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
        magnitude = magnitude * 10 + (text[pos] - '0');
        if (magnitude > high + 1)
            magnitude = high + 1;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    return static_cast<Int>(std::clamp(value, low, high));
}

} // namespace rivo
