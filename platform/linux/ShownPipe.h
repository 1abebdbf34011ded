// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace rivo {

// The pipe on which a start-up the watcher made says that its first window
// is on screen: the watcher hands its write end to the child as descriptor
// ShownFdInChild and names it in $RIVO_SHOWN_FD; the windows program takes
// it, writes one byte when a window shows, and closes it. A start-up that
// says nothing for long is stuck.
inline constexpr const char* ShownFdVariable = "RIVO_SHOWN_FD";
inline constexpr int ShownFdInChild = 3;

// The environment entry that names the pipe to the child.
[[nodiscard]] std::string ShownPipeEntry();
// Whether an environment entry names a shown pipe (the watcher's own is not
// passed on).
[[nodiscard]] bool IsShownPipeEntry(const char* entry);

// The pipe this run was handed, taken out of the environment (so the
// program it launches inherits neither the name nor the descriptor);
// nullopt when there is none or the variable names no usable descriptor.
[[nodiscard]] std::optional<int> TakeShownPipe();
// Says on the pipe that a window is on screen, and closes it.
void SayShown(int fd);

} // namespace rivo
