#pragma once

// The one entry of the windows library (librivo-windows.so): runs Rivo with
// its windows, from the command line rivo was given, and returns the exit
// status. The rivo executable finds it with dlsym by WindowsEntryName.
extern "C" int RivoRunWindows(int argc, char** argv);

inline constexpr const char* WindowsEntryName = "RivoRunWindows";
