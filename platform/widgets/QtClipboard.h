// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/services/Clipboard.h"

namespace rivo {

class QtClipboard : public Clipboard {
public:
    std::string text() override;
};

} // namespace rivo
