// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TipPrompt.h"

#include <memory>
#include <string>

namespace rivo {

struct Services;

// The tips window ORTTIP and ShowTip, over the tips store (the table and
// RIVO.TIP). The window is created by the first request that shows it.
class Tips : public TipPrompt {
public:
    Tips(Services& services, std::string shippedTipsBytes);
    ~Tips() override;
    Tips(const Tips&) = delete;
    Tips& operator=(const Tips&) = delete;

    int ShowTip(int tipNumber, TipMode mode) override;
    void setCaller(QWidget* caller) override;
    void hideWindow() override;
    bool enterHint() override;
    void destroyWindow() override;

    // The window, or nullptr while it has not been created in this run.
    [[nodiscard]] QWidget* window() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace rivo
