// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace rivo {

// A message as it is shown to a person, on a terminal, in a notification or
// in a box. Its outside parts (a disc's label, a path, a URI) are bytes: a
// control character (below 0x20, 0x7F, U+0080 to U+009F) or a byte that is
// not UTF-8 is written as \xNN, one per byte, so that such a text can
// neither drive the terminal nor break or hide the message. The rest of the
// text, printable UTF-8, is shown as it is.
[[nodiscard]] std::string ShownText(const std::string& bytes);

} // namespace rivo
