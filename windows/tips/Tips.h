#pragma once

#include "core/WriteResult.h"

#include <string>

class QWidget;
struct SharedState;
struct Services;

// The tips: the tip table, the tips file RIVO.TIP and the tips window ORTTIP,
// which is created by the first request that shows it. ShowTip is the one
// entry for hints (mode 0), questions (modes 1, 2, 4) and authoring (mode 9).
class Tips {
public:
    // Answers, as the system's message boxes number them.
    static constexpr int Ok = 1;
    static constexpr int Cancel = 2;
    static constexpr int Retry = 4;

    Tips(SharedState& state, Services& services, std::string shippedTipsBytes);
    ~Tips();
    Tips(const Tips&) = delete;
    Tips& operator=(const Tips&) = delete;

    int ShowTip(int tipNumber, int mode);

    // TipCaller: the window that gets the focus back after a mode-0 tip.
    void setCaller(QWidget* caller);
    // Hides the window if it is shown (the editor's Command tip).
    void hideWindow();
    // Destroys the window; when it was created in this run the tips file is
    // written, and a failure to write it is reported to the user.
    void destroyWindow();

    // The window, or nullptr while it has not been created in this run.
    [[nodiscard]] QWidget* window() const;

private:
    struct Impl;
    Impl* impl_;
};
