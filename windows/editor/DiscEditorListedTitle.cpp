// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The title collectors' dump lists give a disc no entry names. The dat files
// of the start directory's dats folder (and of the folders --dats names) are
// searched on a thread of its own while the editor is in use: a disc's files
// are hashed only where a list holds a file of their size. The search is
// followed every 100 ms; once it has taken half a second the note says how
// far it is and a Cancel button stops it. A title found goes into the
// Description where the user has not typed one, and the note names the
// list. A dat file left out is told in the note and on standard error.

#include "DiscEditor.h"

#include "EditorText.h"
#include "core/EntryProposal.h"
#include "windows/FailureReport.h"
#include "windows/LayoutUnits.h"
#include "windows/Program.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace rivo {

namespace {

using namespace std::chrono_literals;

constexpr auto ProgressAfter = 500ms;
constexpr auto FollowEvery = 100ms;

} // namespace

void DiscEditor::lookUpListedTitle(bool audioDisc)
{
    Services& services = program_.services;
    ListedDiscs* listed = services.listedDiscs;
    if (!listed)
        return;
    std::vector<std::string> folders {program_.state.StartDir + "/dats"};
    folders.insert(folders.end(), program_.datFolders.begin(), program_.datFolders.end());
    if (!listed->holdsLists(folders))
        return;
    std::function<ListedAnswer(ListedSearch&)> search;
    if (audioDisc) {
        CdAudioDevice& device = *services.cdAudio;
        if (device.trackCount() == 0)
            device.open();
        search = [listed, folders, table = device.trackTable()](ListedSearch& progress) {
            return listed->findAudioDisc(folders, table, progress);
        };
    } else {
        const char letter = DiscRoot.empty() ? 'D' : DiscRoot[0];
        search = [listed, folders, letter](ListedSearch& progress) { return listed->findDataDisc(folders, letter, progress); };
    }
    listedStart_ = std::chrono::steady_clock::now();
    listedLookup_ = std::make_unique<ListedLookup>(std::move(search));
    listedTimer_ = new QTimer(this);
    listedTimer_->setInterval(FollowEvery);
    connect(listedTimer_, &QTimer::timeout, this, &DiscEditor::followListedLookup);
    listedTimer_->start();
}

void DiscEditor::followListedLookup()
{
    if (!listedLookup_)
        return;
    if (!listedLookup_->done()) {
        if (std::chrono::steady_clock::now() - listedStart_ < ProgressAfter)
            return;
        if (!listedCancelButton_) {
            listedCancelButton_ = new QPushButton(QCoreApplication::translate("Rivo", "Cancel"), client_);
            listedCancelButton_->setObjectName("ListedCancel");
            listedCancelButton_->setGeometry(TwipsRect(4800, 3120, 615, 495));
            listedCancelButton_->setAccessibleName(QCoreApplication::translate("Rivo", "Cancel the search of the dat lists"));
            connect(listedCancelButton_, &QPushButton::clicked, this, &DiscEditor::cancelListedLookup);
            listedCancelButton_->show();
        }
        showProposalNote("Looking the disc up in the dat lists: " + std::to_string(listedLookup_->percent()) + "% hashed");
        return;
    }
    listedTimer_->stop();
    if (listedCancelButton_)
        listedCancelButton_->hide();
    const ListedAnswer answer = listedLookup_->take();
    listedLookup_.reset();

    std::string note = proposalNoteText_;
    const std::string title = answer.found ? ListedTitleProposal(answer.found->title) : std::string();
    if (!title.empty()) {
        // A Description the user typed stays; one proposed from a label gives way.
        if (titleField_->text().isEmpty() || titleField_->text() == FromBytes(proposedTitle_))
            titleField_->setText(FromBytes(title));
        note = "Description proposed from " + answer.found->list + (note.empty() ? "; nothing was run." : ". " + note);
    }
    for (const std::string& problem : answer.problems)
        LogFailure(problem);
    if (!answer.problems.empty())
        note += (note.empty() ? "" : " ") + answer.problems.front() +
                (answer.problems.size() > 1 ? " (" + std::to_string(answer.problems.size() - 1) + " more on standard error)" : "");
    showProposalNote(note);
}

void DiscEditor::cancelListedLookup()
{
    if (listedLookup_)
        listedLookup_->stop();
    proposalNoteText_ += (proposalNoteText_.empty() ? "" : " ") + std::string("The search of the dat lists was cancelled.");
}

} // namespace rivo
