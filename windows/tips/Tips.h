#pragma once

#include "TipPrompt.h"

#include <string>

struct Services;

// The tips: the tip table, the tips file RIVO.TIP and the tips window ORTTIP,
// which is created by the first request that shows it.
class Tips : public TipPrompt {
public:
    Tips(Services& services, std::string shippedTipsBytes);
    ~Tips() override;
    Tips(const Tips&) = delete;
    Tips& operator=(const Tips&) = delete;

    int ShowTip(int tipNumber, int mode) override;
    void setCaller(QWidget* caller) override;
    void hideWindow() override;
    void destroyWindow() override;

    // The window, or nullptr while it has not been created in this run.
    [[nodiscard]] QWidget* window() const;

private:
    struct Impl;
    Impl* impl_;
};
