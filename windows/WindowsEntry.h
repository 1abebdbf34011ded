#pragma once

// The one entry of the windows library (librivo-windows.so): runs Rivo with
// its windows, from the command line rivo was given, and returns the exit
// status. The rivo executable finds it with dlsym by WindowsEntryName.
extern "C" int RivoRunWindows(int argc, char** argv) noexcept;

inline constexpr const char* WindowsEntryName = "RivoRunWindows";

// The watcher (rivo --watch), in the same library: it needs the toolkit's
// event loop and D-Bus, not a window.
extern "C" int RivoRunWatcher(int argc, char** argv);

inline constexpr const char* WatcherEntryName = "RivoRunWatcher";
