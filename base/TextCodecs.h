// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rivo {

// Text as the program holds it is UTF-8. These read the encodings outside
// text comes in (UTF-8 checked, UTF-16 of either byte order, Windows-1252)
// into UTF-8, every byte sequence into some text, and write a character
// back. The decoders are written out rather than left to iconv: each keeps
// going where the input is broken (a U+FFFD for each broken unit, or the
// byte's own number), where iconv stops at the first such unit.

// The UTF-8 character starting at `at`, advancing `at` past it; nullopt (and
// `at` unchanged) for a byte that starts no well-formed sequence (overlong
// forms, surrogates and values past U+10FFFF included).
[[nodiscard]] std::optional<char32_t> NextCodePoint(std::string_view bytes, std::size_t& at);

[[nodiscard]] bool IsValidUtf8(std::string_view bytes);

// Appends the character's UTF-8 bytes.
void AppendUtf8(std::string& out, char32_t c);

// UTF-8 as it stands where it is well formed; each byte that starts no
// well-formed sequence becomes U+FFFD.
[[nodiscard]] std::string Utf8WithReplacements(std::string_view bytes);

// UTF-16 (UCS-2 read as UTF-16) as UTF-8: a surrogate pair as its
// character, a surrogate alone as U+FFFD; an odd last byte is dropped.
[[nodiscard]] std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian);

// Windows-1252 bytes as UTF-8, whatever they are: the five bytes the code
// page leaves unassigned as the control characters of the same number.
[[nodiscard]] std::string Windows1252ToUtf8(std::string_view bytes);

// The character's Windows-1252 byte (the five unassigned ones standing for
// the control characters of their number); nullopt for one it lacks.
[[nodiscard]] std::optional<char> Windows1252Byte(char32_t c);

} // namespace rivo
