// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "NoDiscPrompt.h"

#include "platform/widgets/QtFileDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace rivo {

std::optional<std::string> AskForDiscImage()
{
    QMessageBox box(QMessageBox::Information, QCoreApplication::translate("Rivo", "Rivo: no disc in any drive"),
                    QCoreApplication::translate("Rivo", "There is no disc in any drive."));
    box.setObjectName(QStringLiteral("NoDisc"));
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(QCoreApplication::translate("Rivo", "Put a disc in a drive and start Rivo again, or open a disc image "
                                          "to run it as if it were in a drive."));
    QPushButton* open = box.addButton(QCoreApplication::translate("Rivo", "&Open Disc Image..."), QMessageBox::AcceptRole);
    open->setObjectName(QStringLiteral("OpenImage"));
    box.addButton(QMessageBox::Close);
    box.setDefaultButton(open);
    QtFileDialog::KeepSettingsInRivosFolder();
    // A file dialog closed without a choice goes back to the offer.
    for (;;) {
        box.exec();
        if (box.clickedButton() != open)
            return std::nullopt;
        QFileDialog dialog(nullptr, QCoreApplication::translate("Rivo", "Open Disc Image"), QDir::homePath(),
                           QCoreApplication::translate("Rivo", DiscImageFilter));
        dialog.setObjectName(QStringLiteral("OpenDiscImage"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            // The name's own bytes: a file name need not be UTF-8.
            return QFile::encodeName(dialog.selectedFiles().first()).toStdString();
    }
}

} // namespace rivo
