#include "RivoLayout.h"

#include <array>

namespace {

using K = MainControlKind;

constexpr const char* Sans = "MS Sans Serif";
constexpr const char* Serif = "Times New Roman";

// The CD-audio control is driven by commands only; its button bar would only
// offer buttons that do nothing, so it stays hidden.
constexpr std::array<MainControlLayout, 6> Controls{{
    // name        kind                  caption                                     left  top   width height font   pt     bold  r    g    b    visible framed
    {"MMControl1", K::MultimediaControl, "",                                         1680, 2880, 3540, 495,  "",    0,     false, 0,   0,   0,   false,  false},
    {"Label5",     K::Label,             "Click To Edit Disk",                       4200, 120,  975,  495,  Sans,  9.75,  true,  0,   0,   0,   true,   true},
    {"Label4",     K::Label,             "Version 1.0",                              2280, 360,  1695, 255,  Sans,  12,    true,  0,   0,   255, true,   false},
    {"Label3",     K::Label,             "Copyright \u00a9 2026 The Rivo developers", 240,  2400, 4935, 375,  Sans,  12,    true,  0,   128, 0,   true,   false},
    {"Label2",     K::Label,             "Rivo",                                     240,  120,  2175, 615,  Serif, 30,    true,  0,   0,   192, true,   false},
    {"Label1",     K::Label,             "",                                         360,  720,  4695, 615,  Sans,  12,    true,  255, 255, 255, true,   false},
}};

constexpr MainWindowLayout Window{};

} // namespace

const MainWindowLayout& RivoWindowLayout()
{
    return Window;
}

std::span<const MainControlLayout> RivoControls()
{
    return Controls;
}
