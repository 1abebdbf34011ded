// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace rivo {

// One line on standard error per thing the watcher does ("rivo --watch: ..."),
// which a systemd user unit's journal keeps.
void WatchLog(const std::string& line);

} // namespace rivo
