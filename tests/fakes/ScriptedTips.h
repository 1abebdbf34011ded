// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "windows/tips/TipPrompt.h"

#include <deque>
#include <vector>

using namespace rivo;

// A TipPrompt that records every request and answers from a script.
class ScriptedTips : public TipPrompt {
public:
    struct Request {
        int tip;
        TipMode mode;
        bool operator==(const Request&) const = default;
    };
    std::deque<int> answers;        // taken in order; Ok when none left
    std::vector<Request> requests;
    QWidget* caller = nullptr;
    int hides = 0;
    int destroys = 0;
    int hintEntries = 0;

    int ShowTip(int tipNumber, TipMode mode) override
    {
        requests.push_back({tipNumber, mode});
        if (mode == TipMode::Hint || answers.empty())
            return mode == TipMode::Hint ? 0 : Ok;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void setCaller(QWidget* window) override { caller = window; }
    void hideWindow() override { ++hides; }
    void destroyWindow() override { ++destroys; }
    bool enterHint() override
    {
        ++hintEntries;
        return true;
    }
};
