// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The aids for filling in the command fields: the three Find buttons, files
// dropped on the window, the caption hints, and tip 5 beside the Command
// field.

#include "DiscEditor.h"

#include "EditorText.h"
#include "windows/Program.h"
#include "windows/tips/TipPrompt.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

namespace rivo {

std::string DiscEditor::findInitialDir(const QLineEdit* testedField) const
{
    return testedField->text().isEmpty() ? DiscRoot : ToBytes(workDirField_->text());
}

void DiscEditor::findProgram()
{
    Services& services = program_.services;
    const std::optional<std::string> chosen =
        services.fileDialog->openFile("Select the Program to run to launch this CD", findInitialDir(commandField_));
    if (!chosen)
        return;
    commandField_->setText(FromBytes(services.fileSystem->storedPath(*chosen)));
    workDirField_->setText(FromBytes(services.fileSystem->storedPath(services.fileSystem->currentDirectory())));
}

void DiscEditor::findWorkDir()
{
    Services& services = program_.services;
    // The folder the dialog ended in counts, whether a file was chosen or not.
    (void)services.fileDialog->openFile("Select a file in the Working Directory for this CD", findInitialDir(workDirField_));
    workDirField_->setText(FromBytes(services.fileSystem->storedPath(services.fileSystem->currentDirectory())));
}

void DiscEditor::findAltProgram()
{
    const std::optional<std::string> chosen = program_.services.fileDialog->openFile(
        "Select the Alt Program to run to launch this CD", findInitialDir(commandField_));
    if (chosen)
        altCommandField_->setText(FromBytes(program_.services.fileSystem->storedPath(*chosen)));
}

void DiscEditor::takeDroppedFile(const QString& droppedPath)
{
    // Linux names are case-sensitive: the path is kept as it is, or in
    // drive-letter form when it lies on a drive.
    QString path = droppedPath;
    while (path.endsWith(QLatin1Char(' ')))
        path.chop(1);
    FileSystem& fileSystem = *program_.services.fileSystem;
    const std::string native = ToBytes(path);
    commandField_->setText(FromBytes(fileSystem.storedPath(native)));
    const std::size_t slash = native.rfind('/');
    if (slash == std::string::npos)
        return;
    workDirField_->setText(FromBytes(fileSystem.storedPath(slash == 0 ? std::string("/") : native.substr(0, slash))));
}

void DiscEditor::showCaptionHint(QObject* control)
{
    const auto* widget = qobject_cast<QWidget*>(control);
    if (!widget || !widget->isEnabled())
        return;
    QString hint;
    if (control == updateButton_)
        hint = QCoreApplication::translate("Rivo", "Save All Changes and Exit");
    else if (control == exitButton_)
        hint = QCoreApplication::translate("Rivo", "Exit Without Saving Any Changes");
    else
        hint = form_->hintFor(control, ClassMode, shownClass_ > 0);
    if (!hint.isEmpty())
        setWindowTitle(hint);
}

void DiscEditor::resetCaption()
{
    setWindowTitle(ClassMode ? QCoreApplication::translate("Rivo", "Rivo Class Entry/Edit")
                             : QCoreApplication::translate("Rivo", "Rivo Disc Entry/Edit"));
}

void DiscEditor::commandFocusIn()
{
    if (TipPending) {
        TipVisible = true;
        return;
    }
    program_.tips.setCaller(this);
    program_.tips.ShowTip(TipCommandField, TipMode::Hint);
    commandField_->setFocus();
    TipPending = true;
    // The tips window may hand the focus back later, or never have taken it;
    // either way the field holds it now, and the next focus-in changes nothing.
    if (commandField_->hasFocus())
        TipVisible = true;
}

void DiscEditor::commandFocusOut(Qt::FocusReason reason)
{
    // The tips window becoming active, or a menu opening, does not move the
    // user out of the field.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    if (!TipVisible)
        return;
    program_.tips.hideWindow();
    TipVisible = false;
    TipPending = false;
}

} // namespace rivo
