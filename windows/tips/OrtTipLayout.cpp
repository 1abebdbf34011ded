#include "OrtTipLayout.h"

#include <array>

namespace {

using K = TipControlKind;

// The buttons and the check box carry the 3-D controls' usual font.
constexpr const char* Sans = "MS Sans Serif";

constexpr std::array<TipControlLayout, 8> Controls{{
    // name         kind              caption                       left  top   width height tab visible font  pt    bold
    {"CMDialog1",  K::CommonDialog,  "",                            5880, 1680, 0,    0,    -1, false, "",   0,    false},
    {"Check3D1",   K::CheckBox3D,    "Don't show this info again",  5760, 1800, 2535, 375,  6,  true,  Sans, 8.25, true},
    {"Command3D4", K::Button3D,      "More Info",                   4440, 1800, 1215, 375,  5,  false, Sans, 8.25, true},
    {"Command3D3", K::Button3D,      "Cancel",                      3000, 1800, 1215, 375,  4,  false, Sans, 8.25, true},
    {"Command3D2", K::Button3D,      "OK",                          1560, 1800, 1215, 375,  3,  false, Sans, 8.25, true},
    {"Text1",      K::MultiLineText, "",                            120,  120,  8175, 1575, 2,  true,  Sans, 9.75, true},
    {"Command3D1", K::Button3D,      "Retry",                       120,  1800, 1215, 375,  1,  false, Sans, 8.25, true},
    {"Panel3D1",   K::Panel3D,       "",                            0,    0,    8415, 2295, -1, true,  "",   0,    false},
}};

constexpr TipWindowLayout Window{};

} // namespace

const TipWindowLayout& OrtTipWindowLayout()
{
    return Window;
}

std::span<const TipControlLayout> OrtTipControls()
{
    return Controls;
}
