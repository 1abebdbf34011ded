// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/TextCodecs.h"

#include <string>

namespace rivo {

// Database texts are bytes. Texts typed in Rivo are UTF-8; an old RIVO.DAT
// holds 8-bit Windows-1252 text. A text that is not valid UTF-8 is taken as
// Windows-1252, the five bytes that code page leaves unassigned as the
// control characters of the same number, so every byte sequence reads as
// some text and that text writes back as the same bytes (the decoding
// itself is base/TextCodecs).

enum class TextEncoding { Utf8, Windows1252 };

// The encoding a text's bytes are in: UTF-8 when they are valid UTF-8.
[[nodiscard]] TextEncoding EncodingOf(const std::string& bytes);

// The text as UTF-8, for showing.
[[nodiscard]] std::string DecodeText(const std::string& bytes);

// UTF-8 text as bytes to store in `encoding`: Windows-1252 only when every
// character of the text has a byte there, else UTF-8, so nothing is lost.
[[nodiscard]] std::string EncodeText(const std::string& utf8, TextEncoding encoding);

} // namespace rivo
