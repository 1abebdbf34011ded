// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "LegacyText.h"

#include <optional>

namespace rivo {

TextEncoding EncodingOf(const std::string& bytes)
{
    return IsValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

std::string DecodeText(const std::string& bytes)
{
    return IsValidUtf8(bytes) ? bytes : Windows1252ToUtf8(bytes);
}

std::string EncodeText(const std::string& utf8, TextEncoding encoding)
{
    if (encoding == TextEncoding::Utf8)
        return utf8;
    std::string bytes;
    bytes.reserve(utf8.size());
    std::size_t at = 0;
    while (at < utf8.size()) {
        const std::optional<char32_t> c = NextCodePoint(utf8, at);
        const std::optional<char> b = c ? Windows1252Byte(*c) : std::nullopt;
        // One character without a Windows-1252 byte, or one malformed sequence, returns the whole
        // text unchanged; the two encodings are never mixed in one result.
        if (!b)
            return utf8;
        bytes += *b;
    }
    // Bytes that happen to read as UTF-8 would be shown as that text next
    // time: such a text is stored as UTF-8.
    return IsValidUtf8(bytes) && bytes != utf8 ? utf8 : bytes;
}

} // namespace rivo
