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
#include <QMenu>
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

void DiscEditor::offerConflictCopies()
{
    const bool any = !program_.services.dataFiles->conflictCopies().empty();
    mergeAction_->setVisible(any);
    // A menu with nothing to show leaves the bar.
    if (auto* file = findChild<QMenu*>(QStringLiteral("mFile")))
        file->menuAction()->setVisible(any);
}

// The first conflict copy, with what merging it would do; on Merge it is
// merged into RIVO.DAT, each conflict kept as it is here, and kept as
// *.merged. The entries this run shows stay as they were read: a save of
// this editor carries its own change over to the merged file.
void DiscEditor::mergeConflictCopy()
{
    DataFiles& files = *program_.services.dataFiles;
    Dialogs& dialogs = *program_.services.dialogs;
    const std::vector<std::string> copies = files.conflictCopies();
    if (!copies.empty()) {
        const std::string& copy = copies.front();
        const CopyMerge preview = PreviewConflictCopy(files, copy);
        if (!preview.ok()) {
            ReportFailure(dialogs, preview.error);
        } else {
            const std::string question = copy + " is a conflict copy from another machine. It holds " + std::to_string(preview.added) +
                                         (preview.added == 1 ? " entry" : " entries") + " that " + DatabaseWriteName + " lacks, " +
                                         std::to_string(preview.same) + " the same and " + std::to_string(preview.conflicts.size()) +
                                         " that differ (those stay as they are here).\n\nMerge it into " + DatabaseWriteName + "?";
            if (dialogs.messageBox(question, Dialogs::QuestionYesNo | Dialogs::MergeOrCancel, "") == Dialogs::Yes) {
                if (const CopyMerge merged = MergeConflictCopy(files, copy); !merged.ok())
                    ReportFailure(dialogs, merged.error);
                else
                    takeMergedEntries();
            }
        }
    }
    offerConflictCopies();
}

// Stepping reaches the entries a merge added: a found disc's table is read
// again when that changes nothing else of it, that is when it holds no
// change of this run's and every record it held reads the same from the
// file (a merge only adds; a record another copy changed meanwhile keeps
// the table as it was, so that a save still finds that change and refuses
// to write over it).
void DiscEditor::takeMergedEntries()
{
    SharedState& state = program_.state;
    // A new disc's entry goes after the file's whatever it holds; only a
    // found disc's editor steps through the entries.
    if (storedChanges_ || !state.DiscFound || ClassMode)
        return;
    LoadResult loaded = LoadDiscTable(*program_.services.dataFiles, program_.installedDefaultDatabase);
    if (!loaded.ok() || !loaded.fromFile || loaded.table.RecCount() < state.DiscTable.RecCount())
        return;
    for (int n = 1; n <= state.DiscTable.RecCount(); ++n)
        if (loaded.table[n] != state.DiscTable[n])
            return;
    // The fields keep what the user typed: the shown record is the same.
    state.DiscTable = std::move(loaded.table);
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
