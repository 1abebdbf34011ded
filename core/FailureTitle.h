// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace rivo {

// The title of a box or notification that tells of a failure: "Rivo: " and
// what failed, which is how every message of Rivo's opens: its text up to its
// first ": " (a drive's "E: " does not count) or the end of its first
// sentence, begun in lower case ("Could not start E:\RUN.EXE: there is no
// such program. ..." gives "Rivo: could not start E:\RUN.EXE"), cut to at
// most 80 bytes. A screen reader says it before the message.
[[nodiscard]] std::string FailureTitle(const std::string& message);

} // namespace rivo
