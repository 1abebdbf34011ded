// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <string>

class QEventLoop;
class QLabel;

namespace rivo {

struct Program;

// RIVO, the main picture window: the disc's title during start-up, and the
// editor's about display later.
class TitleWindow : public QWidget {
    Q_OBJECT
public:
    explicit TitleWindow(Program& program, QWidget* parent = nullptr);

    // The key handler, given the modifier state of a key press (Shift 1,
    // Ctrl 2, Alt 4, added up). Only a modifier held alone counts.
    void keyDown(int shiftState);
    // What becoming the active window does; only the about display reacts.
    void activated();

    // Hands the modifiers held right now to keyDown, as the key press of a
    // key held since before the window appeared would, then lets pending
    // window events through. While the shown window has not been painted
    // yet it also waits for its first paint, for at most a second: on X a
    // window appears only once the window manager has mapped it, after
    // show() has returned, and a start-up that went on at once would launch
    // the disc's program and end before the window was ever seen. False
    // once a click has ended the program.
    bool letEventsThrough();
    // The title line.
    void showTitle(const std::string& title);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    // A click on the edit label.
    void editLabelClicked();
    void showEnlarged(const QString& text);
    void makeEditLabelWhite();
    // Names the edit label for screen readers by what a press on it does.
    void nameEditLabel();

    Program& program_;
    QPixmap picture_;
    QString SavedCaption;
    // The about display has saved the title line: a second activation while
    // it is up must not save its own memory line over it.
    bool aboutShown_ = false;
    bool ended_ = false;
    bool painted_ = false;
    QEventLoop* firstPaint_ = nullptr;   // while letEventsThrough waits for the first paint

    QLabel* titleLabel_ = nullptr;       // Label1: the disc's title, the free memory
    QLabel* editLabel_ = nullptr;        // Label5: "Click To Edit Disk", "OK", "ALT"
};

} // namespace rivo
