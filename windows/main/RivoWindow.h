#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <string>

class QLabel;
struct Program;

// RIVO, the main picture window: the disc's title during start-up, and the
// editor's about display later.
class RivoWindow : public QWidget {
    Q_OBJECT
public:
    explicit RivoWindow(Program& program, QWidget* parent = nullptr);

    // The key handler, given the modifier state of a key press (Shift 1,
    // Ctrl 2, Alt 4, added up). Only a modifier held alone counts.
    void KeyDown(int shiftState);
    // What becoming the active window does; only the about display reacts.
    void Activated();
    // A click on the edit label.
    void Label5Click();

    // Hands the modifiers held right now to KeyDown, as the key press of a
    // key held since before the window appeared would, then lets pending
    // window events through. False once a click has ended the program.
    bool LetEventsThrough();
    // The title line.
    void ShowTitle(const std::string& title);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QWidget* MMControl1 = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void ShowEnlarged(const QString& text);
    void MakeLabel5White();

    Program& program_;
    QPixmap picture_;
    QString SavedCaption;
    // The about display has saved the title line: a second activation while
    // it is up must not save its own memory line over it.
    bool aboutShown_ = false;
    bool ended_ = false;
};
