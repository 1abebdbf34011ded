#pragma once

#include <string>

// One line on standard error per thing the watcher does ("rivo --watch: ..."),
// which a systemd user unit's journal keeps.
void WatchLog(const std::string& line);
