// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The words of a cue sheet's or cdrdao table's lines, as both readers take
// them: keywords in any case (EqualIgnoringAsciiCase), names in double
// quotes or bare, times as mm:ss:ff.

#include "base/AsciiText.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rivo {

// A sheet is read whole, and is no longer than this.
inline constexpr std::size_t MaxSheetBytes = 1 << 20;
// A CD-TEXT field or ISRC kept from a sheet.
inline constexpr std::size_t MaxTextBytes = 1024;

// What separates a line's words.
inline constexpr std::string_view SheetBlanks = " \t\r\f\v";

// The next word of `rest` (a quoted one without its quotes, backslash
// escapes \" and \\ read as the character), taken from it; nullopt when
// only blanks are left or a quote is not closed.
[[nodiscard]] std::optional<std::string> NextWord(std::string_view& rest);

// mm:ss:ff (ss below 60, ff below 75, mm at most 9999) as sectors.
[[nodiscard]] std::optional<std::int64_t> SectorsOfTime(std::string_view text);
// A decimal number of at most 12 digits.
[[nodiscard]] std::optional<std::int64_t> DecimalNumber(std::string_view text);

// A text kept from a sheet: at most MaxTextBytes.
[[nodiscard]] std::string KeptText(std::string_view text);

} // namespace rivo
