// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// An audio disc's standard ids: the MusicBrainz disc id and the FreeDB id,
// computed from the disc's track table on this machine, shown under the
// Description as text the user can select and copy. "Look up online" in the
// Edit menu opens the disc id's MusicBrainz page in the user's browser;
// nothing is sent anywhere before the user asks for it.

#include "DiscEditor.h"

#include "core/StandardDiscIds.h"
#include "windows/FailureReport.h"
#include "windows/LayoutUnits.h"
#include "windows/Program.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>

namespace rivo {

void DiscEditor::showStandardIds()
{
    CdAudioDevice& device = *program_.services.cdAudio;
    if (device.trackCount() == 0)
        device.open();
    const std::optional<StandardDiscIds> ids = StandardIdsOf(device.trackTable());
    if (!ids)
        return;
    musicBrainzPage_ = MusicBrainzPageOf(*ids);
    if (!discIdsLabel_) {
        discIdsLabel_ = new QLabel(client_);
        discIdsLabel_->setObjectName("DiscIds");
        QFont small = font();
        small.setPixelSize(9);
        discIdsLabel_->setFont(small);
        discIdsLabel_->setGeometry(TwipsRect(120, 1605, 5295, 195));
        discIdsLabel_->setTextFormat(Qt::PlainText);
        // Selected with the mouse and copied; the Tab order stays the form's.
        discIdsLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    const QString text = QCoreApplication::translate("Rivo", "MusicBrainz disc ID %1   FreeDB ID %2")
                             .arg(QString::fromStdString(ids->musicBrainz), QString::fromStdString(ids->freeDb));
    discIdsLabel_->setText(text);
    discIdsLabel_->setAccessibleName(text);
    discIdsLabel_->show();
    lookUpAction_->setVisible(true);
}

void DiscEditor::lookUpOnline()
{
    if (musicBrainzPage_.empty())
        return;
    // The page's address holds only the id's own characters: one word.
    if (const Result opened = program_.services.launcher->launch("xdg-open " + musicBrainzPage_, WindowStyle::Normal);
        !opened.ok())
        ReportFailure(*program_.services.dialogs, "The disc's MusicBrainz page could not be opened: " + opened.error);
}

} // namespace rivo
