// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Proposals for a disc that no entry names: the editor's empty fields are
// filled from what the disc says about itself (autorun.inf, its labels, an
// audio disc's CD-TEXT, or the entry of disc 1 of the set a later disc
// belongs to), as if typed, and stored only when the user saves.
// Only files are read; nothing on the disc is run or opened. A note on
// the window's top line says where the proposals came from.

#include "DiscEditor.h"

#include "EditorText.h"
#include "core/AutorunInf.h"
#include "core/DiscLookup.h"
#include "core/DiscSet.h"
#include "core/EntryProposal.h"
#include "core/database/DiscRecords.h"
#include "windows/LayoutUnits.h"
#include "windows/Program.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTextDocument>

namespace rivo {

namespace {

// The classes a Windows executable and a document are proposed to start
// through, found by the command their class record runs (the shipped
// "Wine program" and "Wine document"), else by the shipped name.
constexpr const char* WineProgramCommand = "wine";
constexpr const char* WineProgramClass = "Wine program";
constexpr const char* WineDocumentCommand = "wine start";
constexpr const char* WineDocumentClass = "Wine document";

std::optional<int> ClassStarting(const ClassList& classes, const DiscRecords& table, const char* command, const char* name)
{
    std::optional<int> named;
    for (int position = 0; position < static_cast<int>(classes.names().size()); ++position) {
        const std::optional<int> number = classes.classAt(position);
        if (!number || *number <= 0 || !table.reaches(*number))
            continue;
        if (table[*number].Command == command)
            return number;
        if (!named && classes.names()[static_cast<std::size_t>(position)] == name)
            named = number;
    }
    return named;
}

EntryProposal DataDiscProposal(const std::string& root, const std::string& volumeLabel, FileSystem& fileSystem)
{
    DataDiscFacts disc;
    disc.drive = root.empty() ? 'D' : root[0];
    disc.volumeLabel = volumeLabel;
    disc.jolietLabel = fileSystem.jolietLabel(root);
    disc.autorunInf = fileSystem.readRootFile(root, "autorun.inf", AutorunReadLimit);
    disc.rootFiles = fileSystem.rootFileNames(root).value_or(std::vector<std::string>{});
    disc.storedPathOf = [&](const std::vector<std::string>& components) {
        return fileSystem.storedPathOnDisc(root, components);
    };
    return ProposeDataEntry(disc);
}

// A later disc of a set whose disc 1 has an entry: its entry proposed from
// disc 1's, with the title numbered as this disc. nullopt when the drive
// holds no later disc of a set or disc 1 has no entry.
std::optional<std::pair<EntryProposal, int>> SetProposal(const DiscRecords& table, DiscSets* sets, const std::string& root)
{
    if (!sets || root.empty())
        return std::nullopt;
    const std::optional<DiscSets::FirstDisc> first = sets->firstDiscOf(root[0]);
    if (!first)
        return std::nullopt;
    DiscIdentity key;
    key.DiscLabel = first->label;
    key.DiscSizeText = first->sizeText;
    const DiscLookup found = LookUpDisc(table, key);
    if (!found.DiscFound)
        return std::nullopt;
    const DiscRecord& entry = table[found.CurRec];
    EntryProposal proposal;
    proposal.title = TitleOfDisc(entry.Title, first->discNumber);
    proposal.command = entry.Command;
    proposal.workDir = entry.WorkDir;
    proposal.altCommand = entry.AltCommand;
    proposal.note = "Proposed from the entry of disc 1 of this set (" + first->file + "); nothing was run.";
    return std::pair {proposal, static_cast<int>(entry.DiscClass)};
}

void Propose(QLineEdit* field, const std::string& text)
{
    if (field->text().isEmpty() && !text.empty())
        field->setText(FromBytes(text));
}

} // namespace

void DiscEditor::proposeEntry(const std::string& volumeLabel, bool audioDisc)
{
    Services& services = program_.services;
    if (!audioDisc) {
        if (const auto fromSet = SetProposal(program_.state.DiscTable, services.discSets, DiscRoot)) {
            const EntryProposal& proposal = fromSet->first;
            Propose(titleField_, proposal.title);
            Propose(commandField_, proposal.command);
            Propose(workDirField_, proposal.workDir);
            Propose(altCommandField_, proposal.altCommand);
            if (shownClass_ == 0 && fromSet->second != 0)
                setShownClass(fromSet->second);
            proposedTitle_ = proposal.title;
            proposalNoteText_ = proposal.note;
            showProposalNote(proposal.note);
            return;
        }
    }
    const EntryProposal proposal = audioDisc ? ProposeAudioEntry(services.cdAudio->albumTitle())
                                             : DataDiscProposal(DiscRoot, volumeLabel, *services.fileSystem);
    if (proposal.empty())
        return;
    Propose(titleField_, proposal.title);
    Propose(commandField_, proposal.command);
    Propose(workDirField_, proposal.workDir);
    Propose(altCommandField_, proposal.altCommand);
    if ((proposal.windowsProgram || proposal.document) && !proposal.command.empty() && shownClass_ == 0) {
        const std::optional<int> wine =
            proposal.document ? ClassStarting(classes_, program_.state.DiscTable, WineDocumentCommand, WineDocumentClass)
                              : ClassStarting(classes_, program_.state.DiscTable, WineProgramCommand, WineProgramClass);
        if (wine)
            setShownClass(*wine);
    }

    proposedTitle_ = proposal.title;
    proposalNoteText_ = proposal.note;
    showProposalNote(proposal.note);
}

void DiscEditor::showProposalNote(const std::string& text)
{
    if (!proposalNote_) {
        proposalNote_ = new QLabel(client_);
        proposalNote_->setObjectName("ProposalNote");
        // On the window's top line, at the labels' size, in front of the
        // version line it covers while it shows (the rows below leave no
        // room for a line of text between them).
        proposalNote_->setGeometry(TwipsRect(240, 0, 5175, 255));
        proposalNote_->setAutoFillBackground(true);
        proposalNote_->setTextFormat(Qt::PlainText);
    }
    const QString note = FromBytes(text);
    proposalNote_->setText(proposalNote_->fontMetrics().elidedText(note, Qt::ElideRight, proposalNote_->width()));
    // A tool tip would take markup in a file name for its own.
    proposalNote_->setToolTip(Qt::convertFromPlainText(note));
    proposalNote_->setAccessibleName(note);
    // Else the tip's markup would be read as the description.
    proposalNote_->setAccessibleDescription(note);
    proposalNote_->setVisible(!text.empty());
}

} // namespace rivo
