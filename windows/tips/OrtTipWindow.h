#pragma once

#include <QWidget>

class QCheckBox;
class QFrame;
class QPlainTextEdit;
class QPushButton;

// The tips window ORTTIP: a borderless strip with the tip text, four buttons
// and a check box, built from its layout table. It only reports what the
// user does; Tips decides what that means.
class OrtTipWindow : public QWidget {
    Q_OBJECT

public:
    explicit OrtTipWindow(QWidget* parent = nullptr);

    [[nodiscard]] QPlainTextEdit* text1() const { return text1_; }
    [[nodiscard]] QCheckBox* check3D1() const { return check3D1_; }
    // Command3D1 ("Retry") to Command3D4 ("More Info").
    [[nodiscard]] QPushButton* command3D(int number) const;
    [[nodiscard]] QFrame* panel3D1() const { return panel3D1_; }

signals:
    // The window was hidden by the program (not by the desktop minimising it).
    void hidden();
    // The desktop asked to close the window; it stays until Tips hides it.
    void closeRequested();

protected:
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QPlainTextEdit* text1_ = nullptr;
    QCheckBox* check3D1_ = nullptr;
    QPushButton* command3D_[4] = {};
    QFrame* panel3D1_ = nullptr;
};
