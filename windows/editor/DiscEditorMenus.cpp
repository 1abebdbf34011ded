// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Saving and leaving, stepping through the entries and class records, and the
// entries of the editor's menus.

#include "DiscEditor.h"

#include "EditorText.h"
#include "DiscEditorLayout.h"
#include "core/database/DiscDatabase.h"
#include "core/DriveDetection.h"
#include "windows/FailureReport.h"
#include "windows/Program.h"
#include "windows/tips/TipPrompt.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace rivo {

void DiscEditor::updateAndExit()
{
    SharedState& state = program_.state;
    DataFiles& files = *program_.services.dataFiles;
    // The data files are opened by their path in StartDir, so a file dialog
    // that moved the current directory cannot redirect the write.
    const Result result = SaveShownRecord(files, state.DiscTable, state.DiscFound, state.CurRec, windowRecord());
    if (!result.ok()) {
        // Nothing was written; the user keeps everything typed and may try
        // again or leave without saving.
        ReportFailure(*program_.services.dialogs, result.error);
        return;
    }
    leave();
}

void DiscEditor::exitWithoutUpdate()
{
    leave();
}

void DiscEditor::leave()
{
    leaving_ = true;
    program_.tips.destroyWindow();
    if (program_.endProgram)
        program_.endProgram();
}

void DiscEditor::stepBack()
{
    const SharedState& state = program_.state;
    if ((state.DiscFound && state.CurRec > FirstDiscEntry) || (ClassMode && state.CurRec > SettingsRecord))
        StepRecord(-1);
}

void DiscEditor::stepForward()
{
    const SharedState& state = program_.state;
    if ((state.DiscFound && !ClassMode && state.CurRec < state.RecCount())
        || (ClassMode && state.CurRec < LastClassRecord))
        StepRecord(+1);
}

void DiscEditor::StepRecord(int step)
{
    keepChangesOfShownRecord();
    StoreFields();
    program_.state.CurRec += step;
    ShowFields();
    rememberShownRecord();
    entryNumberLabel_->setText(QString::number(EntryNumber(program_.state.CurRec)));
}

void DiscEditor::showClasses()
{
    ClassMode = true;
    classesAction_->setEnabled(false);
    deleteAction_->setEnabled(false);
    classList_->hide();
    entryNumberLabel_->hide();
    keepChangesOfShownRecord();
    StoreFields();
    // The audio class's record is the settings record: the classes open on
    // the one after it.
    program_.state.CurRec = AudioClass + 1;
    ShowFields();
    rememberShownRecord();
}

void DiscEditor::deleteCd()
{
    SharedState& state = program_.state;
    if (state.DiscFound) {
        const Result result = RewriteDatabaseWithout(*program_.services.dataFiles, state.DiscTable, state.CurRec);
        if (!result.ok()) {
            ReportFailure(*program_.services.dialogs, result.error);
            return;
        }
    }
    leave();
}

void DiscEditor::chooseDefaultDrive()
{
    SharedState& state = program_.state;
    const std::string found = FindCdromDrive(*program_.services.diskSpace);
    // The letter alone; the table is written with the entry, on "Update and Exit".
    const std::string root = AskDefaultDriveRoot(found.substr(0, 1), *program_.services.dialogs);
    if (root.empty())
        return;
    if (state.DiscTable[SettingsRecord].VolLabel != root)
        storedChanges_ = true;
    state.DiscTable[SettingsRecord].VolLabel = root;
    // Record 1 on screen (class mode) must show the new drive, or the next
    // step would store the old one back over it.
    if (ClassMode && state.CurRec == SettingsRecord) {
        form_->setText(&DiscRecord::VolLabel, root);
        rememberShownRecord();
    }
}

void DiscEditor::paste()
{
    auto* field = qobject_cast<QLineEdit*>(focusWidget());
    if (!field || !field->isEnabled() || field->isReadOnly())
        return;
    field->insert(OneLine(FromBytes(program_.services.clipboard->text())));
}

void DiscEditor::editTips()
{
    program_.tips.ShowTip(FirstTip, TipMode::Authoring);
    program_.tips.destroyWindow();
}

void DiscEditor::showHelpContents()
{
    program_.services.help->showContents();
}

void DiscEditor::showHelpForFocus()
{
    const QWidget* focused = focusWidget();
    const int topic = focused ? DiscEntryForm::helpContextOf(focused->objectName()) : 0;
    if (topic > 0)
        program_.services.help->showTopic(topic);
    else
        showHelpContents();
}

void DiscEditor::showAbout()
{
    program_.state.AboutMode = true;
    focusBeforeAbout_ = focusWidget();
    // Tip 5 would cover the about display; it comes back with the editor
    // when the focus returns to Command.
    if (TipVisible || TipPending) {
        program_.tips.hideWindow();
        TipVisible = false;
        TipPending = false;
    }
    if (program_.mainWindow)
        program_.mainWindow->show();
    hide();
}

} // namespace rivo
