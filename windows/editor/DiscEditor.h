// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ClassList.h"
#include "DiscEntryForm.h"
#include "ListedLookup.h"
#include "core/database/DiscRecord.h"
#include "windows/ControlBuilder.h"

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QString;
class QTimer;

namespace rivo {

struct Program;

// RIVOD, the disc entry editor.
class DiscEditor : public QWidget {
    Q_OBJECT
public:
    explicit DiscEditor(Program& program, QWidget* parent = nullptr);

    // "Disc" while disc entries are edited, "Class" once the class records are shown.
    [[nodiscard]] std::string editMode() const { return ClassMode ? "Class" : "Disc"; }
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
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildWindow();
    void connectEvents();
    // Names for screen readers (DiscEditorAccessibility.cpp): each field its
    // label's text, the identity row's read-only fields their own.
    void nameControls();

    // Start-up and fields (DiscEditorFields.cpp)
    void runStartup();
    void ShowFields();
    void StoreFields();
    void ApplyClass();
    void setShownClass(int classNumber);
    void classChosen(int position);
    [[nodiscard]] DiscRecord windowRecord() const;
    // Fills the empty fields of a new entry from the disc (DiscEditorProposals.cpp).
    void proposeEntry(const std::string& volumeLabel, bool audioDisc);
    void showProposalNote(const std::string& text);
    // The title the user's dat lists give an unknown disc, looked up on a
    // thread of its own; progress after half a second, which the user may
    // cancel (DiscEditorListedTitle.cpp).
    void lookUpListedTitle(bool audioDisc);
    void followListedLookup();
    void cancelListedLookup();
    // An audio disc's MusicBrainz and FreeDB ids, and their page online
    // when the user asks (DiscEditorDiscIds.cpp).
    void showStandardIds();
    void lookUpOnline();

    // Saving, leaving, stepping and the menus (DiscEditorMenus.cpp)
    void updateAndExit();
    void exitWithoutUpdate();
    void leave();
    void stepBack();
    void stepForward();
    void StepRecord(int step);
    void showClasses();
    void deleteCd();
    void chooseDefaultDrive();
    // The File menu's merge of a conflict copy: shown while there is one.
    void offerConflictCopies();
    void mergeConflictCopy();
    void takeMergedEntries();
    void paste();
    void editTips();
    void showHelpContents();
    void showHelpForFocus();
    void showAbout();

    // Find buttons, dropped files, caption hints, the Command tip (DiscEditorAids.cpp)
    void findProgram();
    void findWorkDir();
    void findAltProgram();
    [[nodiscard]] std::string findInitialDir(const QLineEdit* testedField) const;
    void takeDroppedFile(const QString& path);
    void showCaptionHint(QObject* control);
    void resetCaption();
    void commandFocusIn();
    void commandFocusOut(Qt::FocusReason reason);

    // The keyboard (DiscEditorKeyboard.cpp): Return, Esc, the Alt+letter keys,
    // Ctrl+Tab into tip 5, and whether leaving would lose changes.
    void setUpKeyboard();
    void markAccessKeys();
    void rememberShownRecord();
    void keepChangesOfShownRecord();
    [[nodiscard]] bool entryChanged() const;
    [[nodiscard]] bool mayLeaveWithoutUpdate();
    void leaveAskingFirst();
    void enterCommandTip();
    void comeBackFromAbout();

    Program& program_;

    // Set once "CD Classes" shows the class records; there is no way back.
    bool ClassMode = false;
    std::string DiscRoot;
    bool TipPending = false;
    bool TipVisible = false;

    ClassList classes_;
    // The class of the shown record as stored. The list cannot show every
    // stored value, so the value only changes when the user picks a class.
    int shownClass_ = 0;
    bool leaving_ = false;
    // The field the user was in when the about display took over; the editor
    // comes back to it.
    QPointer<QWidget> focusBeforeAbout_;
    // The record as last shown, and whether a record stepped away from, or
    // the default drive, was changed since the editor opened.
    DiscRecord shownRecord_;
    bool storedChanges_ = false;

    QWidget* client_ = nullptr;
    BuiltControls controls_;   // client_'s, in the layout table's order
    std::optional<DiscEntryForm> form_;
    QLineEdit* titleField_ = nullptr;         // Text2
    QLineEdit* commandField_ = nullptr;       // Text3
    QLineEdit* workDirField_ = nullptr;       // Text4
    QLineEdit* altCommandField_ = nullptr;    // Text7
    QComboBox* classList_ = nullptr;          // Combo1
    QPushButton* findProgramButton_ = nullptr;    // Command1
    QPushButton* findWorkDirButton_ = nullptr;    // Command2
    QPushButton* updateButton_ = nullptr;         // Command3
    QPushButton* exitButton_ = nullptr;           // Command4
    QPushButton* backButton_ = nullptr;           // Command5
    QPushButton* forwardButton_ = nullptr;        // Command6
    QPushButton* findAltProgramButton_ = nullptr; // Command7
    QLabel* entryNumberLabel_ = nullptr;      // Label1
    QLabel* commandLabel_ = nullptr;          // Label4
    QLabel* proposalNote_ = nullptr;          // where a new entry's proposals came from
    QAction* mergeAction_ = nullptr;
    std::string proposedTitle_;               // the Description as proposed, "" for none
    std::string proposalNoteText_;            // the note as the proposals made it
    std::unique_ptr<ListedLookup> listedLookup_;
    QTimer* listedTimer_ = nullptr;
    std::chrono::steady_clock::time_point listedStart_;
    QPushButton* listedCancelButton_ = nullptr;
    QLabel* discIdsLabel_ = nullptr;          // an audio disc's standard ids, selectable
    std::string musicBrainzPage_;             // "" when the disc has no ids
    QAction* pasteAction_ = nullptr;
    QAction* classesAction_ = nullptr;
    QAction* deleteAction_ = nullptr;
    QAction* defaultDriveAction_ = nullptr;
    QAction* tipsAction_ = nullptr;
    QAction* helpAction_ = nullptr;
    QAction* aboutAction_ = nullptr;
    QAction* lookUpAction_ = nullptr;
};

// Creates the editor (its start-up runs while it is created) and shows it.
DiscEditor* OpenEditor(Program& program);

} // namespace rivo
