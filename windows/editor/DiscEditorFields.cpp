// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's start-up and the three operations on its fields: ShowFields
// (record CurRec into the window), StoreFields (the window into record
// CurRec) and ApplyClass (what the class of the shown record allows).

#include "DiscEditor.h"

#include "EditorText.h"
#include "core/database/DiscDatabase.h"
#include "core/database/DiscIdentity.h"
#include "core/DiscLookup.h"
#include "windows/FailureReport.h"
#include "windows/Program.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace rivo {

namespace {

[[nodiscard]] bool HoldsRecord(const SharedState& state, int record)
{
    return record >= 1 && record <= state.RecCount();
}

} // namespace

void DiscEditor::runStartup()
{
    SharedState& state = program_.state;
    Services& services = program_.services;

    // The help file needs nothing here: the help engine knows RIVO.HLP, and
    // F1 opens its contents.
    setAcceptDrops(true);
    if (program_.mainWindow)
        program_.mainWindow->hide();
    offerConflictCopies();

    for (const std::string& name : classes_.names())
        classList_->addItem(FromBytes(name));

    if (state.Disc.AudioId == 0)
        DiscRoot = state.Argument + ":\\";
    else if (HoldsRecord(state, SettingsRecord))
        DiscRoot = state.DiscTable[SettingsRecord].VolLabel;

    const DataDiscKey key = ReadDataDiscKey(DiscRoot, *services.fileSystem);
    DiscRecord shown;
    shown.DiscId = state.Disc.AudioId;
    shown.VolLabel = key.label;
    shown.SizeText = key.sizeText;

    setShownClass(0);
    // With no data disc to read, the disc is an audio disc.
    if (IsEmptyDataKey(key))
        setShownClass(AudioClass);

    if (state.DiscFound && HoldsRecord(state, state.CurRec)) {
        classesAction_->setEnabled(true);
        deleteAction_->setEnabled(true);
        const DiscRecord& entry = state.DiscTable[state.CurRec];
        setShownClass(entry.DiscClass);
        // The disc's identity stays the one read from the drive.
        CopyTexts(entry, shown, FieldRole::Entry);
        backButton_->setVisible(true);
        forwardButton_->setVisible(true);
        // The backup is a courtesy: the editor is just as usable without it.
        if (const Result backup = WriteBackup(*services.dataFiles, state.DiscTable); !backup.ok())
            LogFailure(backup.error);
    }
    // The identity read from the drive, and for a known disc what its entry says.
    form_->show(shown);
    if (!state.DiscFound) {
        proposeEntry(key.label, state.Disc.AudioId != 0 || IsEmptyDataKey(key));
        lookUpListedTitle(state.Disc.AudioId != 0 || IsEmptyDataKey(key));
    }
    if (state.Disc.AudioId != 0)
        showStandardIds();

    titleField_->setFocus();
}

void DiscEditor::ShowFields()
{
    const DiscRecord& record = program_.state.DiscTable[program_.state.CurRec];
    form_->show(record);
    setShownClass(record.DiscClass);
    if (proposalNote_)
        proposalNote_->hide();
}

void DiscEditor::StoreFields()
{
    program_.state.DiscTable[program_.state.CurRec] = windowRecord();
}

DiscRecord DiscEditor::windowRecord() const
{
    DiscRecord record = form_->record();
    record.DiscClass = static_cast<std::int16_t>(shownClass_);
    return record;
}

void DiscEditor::ApplyClass()
{
    // Any class above 0 launches the entry through that class record.
    const bool throughClass = shownClass_ > 0;
    findProgramButton_->setEnabled(!throughClass);
    findWorkDirButton_->setEnabled(!throughClass);
    workDirField_->setEnabled(!throughClass);
    commandLabel_->setText(throughClass ? QCoreApplication::translate("Rivo", "Cmd Opts:")
                                        : QCoreApplication::translate("Rivo", "Command:"));
    nameControls();
}

void DiscEditor::setShownClass(int classNumber)
{
    shownClass_ = classNumber;
    classList_->setCurrentIndex(classes_.positionOf(classNumber).value_or(-1));
    ApplyClass();
}

void DiscEditor::classChosen(int position)
{
    if (const std::optional<int> classNumber = classes_.classAt(position))
        setShownClass(*classNumber);
}

} // namespace rivo
