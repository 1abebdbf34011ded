// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The entries of the windows library (librivo-windows.so), found by the rivo
// executable with dlsym by name. Plain C and noexcept: the executable has
// its own copy of the C++ runtime, so no exception may cross into it.

// Runs Rivo with its windows, from the command line rivo was given, and
// returns the exit status.
extern "C" int RivoRunWindows(int argc, char** argv) noexcept;

inline constexpr const char* WindowsEntryName = "RivoRunWindows";

// The watcher (rivo --watch), in the same library: it needs the toolkit's
// event loop and D-Bus, not a window.
extern "C" int RivoRunWatcher(int argc, char** argv) noexcept;

inline constexpr const char* WatcherEntryName = "RivoRunWatcher";
