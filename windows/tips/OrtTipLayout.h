#pragma once

#include "windows/ControlRow.h"

#include <span>

// The appearance of the tips window ORTTIP as data: the window and one row
// per control, in the window's order (earlier rows lie in front of later
// ones). Positions and sizes in twips; 15 twips are one pixel.

struct TipWindowLayout {
    const char* name = "ORTTIP";
    const char* caption = "ORT Tips";
    int left = 120;
    int top = 4500;
    int width = 8415;
    int height = 2280;
};

[[nodiscard]] const TipWindowLayout& OrtTipWindowLayout();
[[nodiscard]] std::span<const ControlRow> OrtTipControls();
