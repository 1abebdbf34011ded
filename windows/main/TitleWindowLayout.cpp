// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "TitleWindowLayout.h"

namespace rivo {

namespace {

constexpr WindowRow Window{"RIVO", "Rivo", 945, 2985, 5325, 3420};

} // namespace

const WindowRow& TitleWindowLayout()
{
    return Window;
}

std::span<const ControlRow> TitleWindowControls()
{
    return TitleWindowControlRows;
}

} // namespace rivo
