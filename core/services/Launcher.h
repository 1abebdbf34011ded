// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Result.h"

#include <string>

namespace rivo {

enum class WindowStyle { Normal = 1, Minimized = 2 };

// Starts a program from a whole command line and returns at once. The line is
// split into words without a shell; the program outlives Rivo.
class Launcher {
public:
    virtual ~Launcher() = default;
    // Ok once the program has started; otherwise what failed.
    [[nodiscard]] virtual Result launch(const std::string& commandLine, WindowStyle style) = 0;
};

} // namespace rivo
