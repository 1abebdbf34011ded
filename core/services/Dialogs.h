// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace rivo {

// The modal input box and Yes/No message box. An empty title shows the
// application's title, "RIVO".
class Dialogs {
public:
    static constexpr int Yes = 6;
    static constexpr int No = 7;
    static constexpr int QuestionYesNo = 36;
    // Added to a style: No is the default button (Return), for a question
    // whose Yes loses something.
    static constexpr int NoByDefault = 256;
    // Added to QuestionYesNo: the buttons read Merge (Yes) and Cancel (No).
    static constexpr int MergeOrCancel = 4096;

    virtual ~Dialogs() = default;
    // The typed text; "" when cancelled.
    [[nodiscard]] virtual std::string inputBox(const std::string& prompt, const std::string& title, const std::string& defaultAnswer) = 0;
    // The button pressed (Yes = 6, No = 7).
    [[nodiscard]] virtual int messageBox(const std::string& text, int style, const std::string& title) = 0;
    // Tells the user of a failure that needs their attention (a file that
    // could not be written); returns when acknowledged.
    virtual void reportError(const std::string& text) = 0;
};

} // namespace rivo
