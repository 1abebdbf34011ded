// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QCheckBox;
class QFrame;
class QPlainTextEdit;
class QPushButton;

namespace rivo {

// The tips window ORTTIP: a borderless strip with the tip text, four buttons
// and a check box, built from its layout table. It only reports what the
// user does; Tips decides what that means.
class TipsWindow : public QWidget {
    Q_OBJECT

public:
    explicit TipsWindow(QWidget* parent = nullptr);

    [[nodiscard]] QPlainTextEdit* tipText() const { return tipText_; }           // Text1
    [[nodiscard]] QCheckBox* turnOffBox() const { return turnOffBox_; }          // Check3D1
    // Command3D1 ("Retry") to Command3D4 ("More Info"), by their number.
    [[nodiscard]] QPushButton* button(int number) const;
    [[nodiscard]] QFrame* panel() const { return panel_; }                       // Panel3D1

signals:
    // The window was hidden by the program (not by the desktop minimising it).
    void hidden();
    // The desktop asked to close the window; it stays until Tips hides it.
    void closeRequested();
    // Return or Enter, and Esc, that no control took.
    void defaultKeyPressed();
    void escapePressed();

protected:
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPlainTextEdit* tipText_ = nullptr;
    QCheckBox* turnOffBox_ = nullptr;
    QPushButton* buttons_[4] = {};
    QFrame* panel_ = nullptr;
};

} // namespace rivo
