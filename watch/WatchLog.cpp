// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "WatchLog.h"

#include "core/ShownText.h"

#include <cstdio>

namespace rivo {

void WatchLog(const std::string& line)
{
    std::fprintf(stderr, "rivo --watch: %s\n", ShownText(line).c_str());
    std::fflush(stderr);
}

} // namespace rivo
