// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SheetText.h"

namespace rivo {

namespace {

// Splits a sheet's text into words and turns its numbers and times into integers. NextWord
// shortens the view it is given, so a caller repeats the call on the same view until nullopt.
// SectorsOfTime only cuts at the colons and leaves the digits to DecimalNumber, so a sign or blank
// inside a field fails in both.
bool IsBlank(char c)
{
    return SheetBlanks.find(c) != std::string_view::npos;
}

} // namespace

std::optional<std::string> NextWord(std::string_view& rest)
{
    rest = Trimmed(rest, SheetBlanks);
    // Here `rest` is left empty, while an unclosed quote leaves it starting at that quote, so a
    // caller can tell the two nullopt cases apart.
    if (rest.empty())
        return std::nullopt;
    std::string word;
    if (rest.front() == '"') {
        for (std::size_t at = 1; at < rest.size(); ++at) {
            // A backslash before any other character is kept as it stands, so \n in a name stays
            // two characters.
            if (rest[at] == '\\' && at + 1 < rest.size() && (rest[at + 1] == '"' || rest[at + 1] == '\\')) {
                word += rest[++at];
            } else if (rest[at] == '"') {
                rest.remove_prefix(at + 1);
                return word;
            } else {
                word += rest[at];
            }
        }
        return std::nullopt;
    }
    std::size_t end = 0;
    while (end < rest.size() && !IsBlank(rest[end]))
        ++end;
    word = std::string(rest.substr(0, end));
    rest.remove_prefix(end);
    return word;
}

std::optional<std::int64_t> DecimalNumber(std::string_view text)
{
    // Twelve digits keep the value below 10^12, far from overflowing 64 bits here or when
    // multiplied by a sector size.
    if (text.empty() || text.size() > 12)
        return std::nullopt;
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<std::int64_t> SectorsOfTime(std::string_view text)
{
    const std::size_t first = text.find(':');
    const std::size_t second = first == std::string_view::npos ? first : text.find(':', first + 1);
    if (second == std::string_view::npos || first == 0 || first > 4)
        return std::nullopt;
    const std::string_view secondsText = text.substr(first + 1, second - first - 1);
    const std::string_view framesText = text.substr(second + 1);
    if (secondsText.size() > 2 || framesText.size() > 2)
        return std::nullopt;
    const std::int64_t minutes = DecimalNumber(text.substr(0, first)).value_or(-1);
    // An empty field, as in 12::05, is no number and becomes -1, which the range check below
    // refuses.
    const std::int64_t seconds = DecimalNumber(secondsText).value_or(-1);
    const std::int64_t frames = DecimalNumber(framesText).value_or(-1);
    if (minutes < 0 || seconds < 0 || frames < 0 || seconds >= 60 || frames >= 75)
        return std::nullopt;
    // For example 00:02:00 gives (0 * 60 + 2) * 75 + 0 = 150 sectors.
    return (minutes * 60 + seconds) * 75 + frames;
}

std::string KeptText(std::string_view text)
{
    return std::string(text.substr(0, std::min(text.size(), MaxTextBytes)));
}

} // namespace rivo
