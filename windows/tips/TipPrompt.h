// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace rivo {

// How ShowTip shows a tip. Each value is the number a caller passes: a hint
// returns at once, a question waits for one of its buttons.
enum class TipMode : int {
    Hint = 0,        // beside a field, without buttons; the field keeps the focus
    OkOnly = 1,
    OkCancel = 2,
    RetryCancel = 4,
    Authoring = 9,   // the author steps through the tips and edits them
};

// The tips the program asks for, by number. Tip 1 holds the number of tips;
// authoring starts there.
inline constexpr int FirstTip = 1;
inline constexpr int TipNoAudioDisc = 2;      // Retry / Cancel while no audio disc can be read
inline constexpr int TipUnknownDisc = 4;      // OK opens the editor for a disc not in the database
inline constexpr int TipCommandField = 5;     // the hint beside the editor's Command field
inline constexpr int TipNoDefaultDrive = 6;   // before asking for the default CD-ROM drive

// What the other windows ask of the tips: ShowTip for hints, questions and
// authoring, and the window's lifecycle. Tips is the real one; tests hand in
// a scripted one.
class TipPrompt {
public:
    // Answers, as the system's message boxes number them.
    static constexpr int Ok = 1;
    static constexpr int Cancel = 2;
    static constexpr int Retry = 4;

    virtual ~TipPrompt() = default;

    virtual int ShowTip(int tipNumber, TipMode mode) = 0;
    // TipCaller: the window that gets the focus back after a hint.
    virtual void setCaller(QWidget* caller) = 0;
    // Hides the window if it is shown (the editor's Command tip).
    virtual void hideWindow() = 0;
    // Moves the keyboard into the hint on screen (Esc gives it back to
    // TipCaller); false when no hint is shown or it has no control to use.
    virtual bool enterHint() { return false; }
    // Destroys the window; when it was created in this run the tips file is
    // written, and a failure to write it is reported to the user.
    virtual void destroyWindow() = 0;
};

} // namespace rivo
