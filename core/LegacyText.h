// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rivo {

// Database texts are bytes. Texts typed in Rivo are UTF-8; an old RIVO.DAT
// holds 8-bit Windows-1252 text. A text that is not valid UTF-8 is taken as
// Windows-1252, the five bytes that code page leaves unassigned as the
// control characters of the same number, so every byte sequence reads as
// some text and that text writes back as the same bytes.

enum class TextEncoding { Utf8, Windows1252 };

[[nodiscard]] bool IsValidUtf8(const std::string& bytes);

// The UTF-8 character starting at `at`, advancing `at` past it; nullopt (and
// `at` unchanged) for a byte that starts no well-formed sequence (overlong
// forms, surrogates and values past U+10FFFF included).
[[nodiscard]] std::optional<char32_t> NextCodePoint(const std::string& bytes, std::size_t& at);

// The encoding a text's bytes are in: UTF-8 when they are valid UTF-8.
[[nodiscard]] TextEncoding EncodingOf(const std::string& bytes);

// The text as UTF-8, for showing.
[[nodiscard]] std::string DecodeText(const std::string& bytes);

// Windows-1252 bytes as UTF-8, whatever they are (the unassigned five as the
// control characters of the same number).
[[nodiscard]] std::string Windows1252ToUtf8(std::string_view bytes);

// Appends the character's UTF-8 bytes.
void AppendUtf8(std::string& out, char32_t c);

// UTF-8 text as bytes to store in `encoding`: Windows-1252 only when every
// character of the text has a byte there, else UTF-8, so nothing is lost.
[[nodiscard]] std::string EncodeText(const std::string& utf8, TextEncoding encoding);

} // namespace rivo
