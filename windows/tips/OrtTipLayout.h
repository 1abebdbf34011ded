#pragma once

#include <span>

// The appearance of the tips window ORTTIP as data: the window and one row
// per control, in the window's order (earlier rows lie in front of later
// ones). Positions and sizes in twips; 15 twips are one pixel.

enum class TipControlKind { CommonDialog, CheckBox3D, Button3D, MultiLineText, Panel3D };

struct TipControlLayout {
    const char* name = "";
    TipControlKind kind = TipControlKind::Button3D;
    const char* caption = "";
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int tabIndex = -1;            // -1: not in the tab order
    bool visible = true;          // at creation
    const char* fontFace = "";
    double fontPoints = 0;
    bool bold = false;

    bool operator==(const TipControlLayout&) const = default;
};

struct TipWindowLayout {
    const char* name = "ORTTIP";
    const char* caption = "ORT Tips";
    int left = 120;
    int top = 4500;
    int width = 8415;
    int height = 2280;
};

[[nodiscard]] const TipWindowLayout& OrtTipWindowLayout();
[[nodiscard]] std::span<const TipControlLayout> OrtTipControls();
