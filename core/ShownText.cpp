// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShownText.h"

#include "LegacyText.h"

#include <cstdint>

namespace rivo {

namespace {

// Copies a message character by character and writes as \xNN what must not be shown. ShownText
// decodes with NextCodePoint; what fails to decode, and the characters IsControl picks out, go to
// AppendEscaped, which turns each byte into four characters.
void AppendEscaped(std::string& out, std::string_view bytes)
{
    static constexpr char Hex[] = "0123456789abcdef";
    for (const char b : bytes) {
        const auto value = static_cast<std::uint8_t>(b);
        out += "\\x";
        out += Hex[value >> 4];
        out += Hex[value & 0x0F];
    }
}

bool IsControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

} // namespace

std::string ShownText(const std::string& bytes)
{
    std::string shown;
    shown.reserve(bytes.size());
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t start = at;
        const std::optional<char32_t> c = NextCodePoint(bytes, at);
        if (!c) {
            // A failed decode leaves `at` in place, so the increment here keeps the loop moving;
            // decoding resumes at the very next byte.
            AppendEscaped(shown, std::string_view(bytes).substr(at++, 1));
            continue;
        }
        const std::string_view character = std::string_view(bytes).substr(start, at - start);
        if (IsControl(*c))
            AppendEscaped(shown, character);
        else
            shown += character;
    }
    return shown;
}

} // namespace rivo
