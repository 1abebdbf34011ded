// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "TipsWindowLayout.h"

namespace rivo {

namespace {

constexpr WindowRow Window{"ORTTIP", "ORT Tips", 120, 4500, 8415, 2280};

} // namespace

const WindowRow& TipsWindowLayout()
{
    return Window;
}

std::span<const ControlRow> TipsWindowControls()
{
    return TipsWindowControlRows;
}

} // namespace rivo
