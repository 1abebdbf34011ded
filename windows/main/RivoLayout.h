#pragma once

#include "windows/ControlRow.h"

#include <span>

// The appearance of the main window RIVO as data: the window and one row per
// control, in the window's order (earlier rows lie in front of later ones).
// Positions and sizes in twips, relative to the client area; 15 twips are
// one pixel.

struct MainWindowLayout {
    const char* name = "RIVO";
    const char* caption = "Rivo";
    int left = 945;
    int top = 2985;
    int width = 5325;
    int height = 3420;
    const char* picture = "rivo.bmp";   // a shipped file, drawn from the top left at its own size
    const char* pictureFormat = "bmp";  // read as such, without asking every image reader

    bool operator==(const MainWindowLayout&) const = default;
};

// The labels' size while they show "OK" or "ALT".
inline constexpr double EnlargedLabelPoints = 18;

[[nodiscard]] const MainWindowLayout& RivoWindowLayout();
[[nodiscard]] std::span<const ControlRow> RivoControls();
