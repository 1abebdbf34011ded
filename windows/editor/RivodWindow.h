#pragma once

#include "ClassList.h"
#include "core/DiscRecord.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <string>

struct Program;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QString;

// RIVOD, the disc entry editor.
class RivodWindow : public QWidget {
    Q_OBJECT
public:
    explicit RivodWindow(Program& program, QWidget* parent = nullptr);

    [[nodiscard]] const std::string& editMode() const { return EditMode; }
    [[nodiscard]] bool classMode() const { return ClassMode; }
    [[nodiscard]] const std::string& discRoot() const { return DiscRoot; }
    [[nodiscard]] bool tipPending() const { return TipPending; }
    [[nodiscard]] bool tipVisible() const { return TipVisible; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildWindow();
    void connectEvents();

    // Start-up and fields (RivodFields.cpp)
    void RunStartup();
    void ShowFields();
    void StoreFields();
    void ApplyClass();
    void setShownClass(int classNumber);
    void classChosen(int position);
    [[nodiscard]] DiscRecord WindowRecord() const;

    // Saving, leaving, stepping and the menus (RivodMenus.cpp)
    void UpdateAndExit();
    void ExitWithoutUpdate();
    void Leave();
    void StepBack();
    void StepForward();
    void StepRecord(int step);
    void ShowClasses();
    void DeleteCd();
    void ChooseDefaultDrive();
    void Paste();
    void EditTips();
    void ShowHelpContents();
    void ShowHelpForFocus();
    void ShowAbout();

    // Find buttons, dropped files, caption hints, the Command tip (RivodAids.cpp)
    void FindProgram();
    void FindWorkDir();
    void FindAltProgram();
    [[nodiscard]] std::string FindInitialDir(const QLineEdit* testedField) const;
    void TakeDroppedFile(const QString& path);
    void ShowCaptionHint(QObject* control);
    void ResetCaption();
    void CommandFocusIn();
    void CommandFocusOut(Qt::FocusReason reason);

    Program& program_;

    std::string EditMode = "Disc";
    bool ClassMode = false;
    std::string DiscRoot;
    bool TipPending = false;
    bool TipVisible = false;

    ClassList classList_;
    // The class of the shown record as stored. The list cannot show every
    // stored value, so the value only changes when the user picks a class.
    int shownClass_ = 0;
    // What the fields were last filled from: a text the user left alone is
    // stored with the bytes it came from, even where the display cannot
    // show them exactly.
    DiscRecord shownRecord_;
    bool leaving_ = false;
    // The field the user was in when the about display took over; the editor
    // comes back to it.
    QPointer<QWidget> focusBeforeAbout_;

    QWidget* client_ = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLineEdit* Text4 = nullptr;
    QLineEdit* Text5 = nullptr;
    QLineEdit* Text6 = nullptr;
    QLineEdit* Text7 = nullptr;
    QComboBox* Combo1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command7 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label4 = nullptr;
    QAction* mPaste = nullptr;
    QAction* mClass = nullptr;
    QAction* mDelete = nullptr;
    QAction* mSetup = nullptr;
    QAction* mTips = nullptr;
    QAction* mhelp = nullptr;
    QAction* mAbout = nullptr;
};

// Creates the editor (its start-up runs while it is created) and shows it.
RivodWindow* OpenEditor(Program& program);
