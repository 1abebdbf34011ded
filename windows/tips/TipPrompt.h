#pragma once

class QWidget;

// What the other windows ask of the tips: ShowTip for hints (mode 0),
// questions (modes 1, 2, 4) and authoring (mode 9), and the window's
// lifecycle. Tips is the real one; tests hand in a scripted one.
class TipPrompt {
public:
    // Answers, as the system's message boxes number them.
    static constexpr int Ok = 1;
    static constexpr int Cancel = 2;
    static constexpr int Retry = 4;

    virtual ~TipPrompt() = default;

    virtual int ShowTip(int tipNumber, int mode) = 0;
    // TipCaller: the window that gets the focus back after a mode-0 tip.
    virtual void setCaller(QWidget* caller) = 0;
    // Hides the window if it is shown (the editor's Command tip).
    virtual void hideWindow() = 0;
    // Destroys the window; when it was created in this run the tips file is
    // written, and a failure to write it is reported to the user.
    virtual void destroyWindow() = 0;
};
