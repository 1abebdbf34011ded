// The aids for filling in the command fields: the three Find buttons, files
// dropped on the window, the caption hints, and tip 5 beside the Command
// field.

#include "RivodWindow.h"

#include "EditorText.h"
#include "windows/Program.h"
#include "windows/tips/TipPrompt.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int CommandTip = 5;

} // namespace

std::string RivodWindow::FindInitialDir(const QLineEdit* testedField) const
{
    return testedField->text().isEmpty() ? DiscRoot : ToBytes(Text4->text());
}

void RivodWindow::FindProgram()
{
    Services& services = program_.services;
    const std::optional<std::string> chosen =
        services.fileDialog->openFile("Select the Program to run to launch this CD", FindInitialDir(Text3));
    if (!chosen)
        return;
    Text3->setText(FromBytes(*chosen));
    Text4->setText(FromBytes(services.fileSystem->currentDirectory()));
}

void RivodWindow::FindWorkDir()
{
    Services& services = program_.services;
    // The folder the dialog ended in counts, whether a file was chosen or not.
    (void)services.fileDialog->openFile("Select a file in the Working Directory for this CD", FindInitialDir(Text4));
    Text4->setText(FromBytes(services.fileSystem->currentDirectory()));
}

void RivodWindow::FindAltProgram()
{
    const std::optional<std::string> chosen = program_.services.fileDialog->openFile(
        "Select the Alt Program to run to launch this CD", FindInitialDir(Text3));
    if (chosen)
        Text7->setText(FromBytes(*chosen));
}

void RivodWindow::TakeDroppedFile(const QString& droppedPath)
{
    // Linux names are case-sensitive: the path is kept as it is.
    QString path = droppedPath;
    while (path.endsWith(QLatin1Char(' ')))
        path.chop(1);
    Text3->setText(path);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash > 0)
        Text4->setText(path.left(slash));
    else if (slash == 0)
        Text4->setText(QStringLiteral("/"));
}

void RivodWindow::ShowCaptionHint(QObject* control)
{
    const auto* widget = qobject_cast<QWidget*>(control);
    if (!widget || !widget->isEnabled())
        return;
    const bool ownCommand = shownClass_ <= 0;
    QString hint;
    if (control == Command3)
        hint = QStringLiteral("Save All Changes and Exit");
    else if (control == Command4)
        hint = QStringLiteral("Exit Without Saving Any Changes");
    else if (control == Text2)
        hint = EditMode == "Disc" ? QStringLiteral("Enter Title/Description of CD (Optional)")
                                  : QStringLiteral("Enter Name of Class");
    else if (control == Text3)
        hint = ownCommand ? QStringLiteral("Enter Command to Launch CD (Required)")
                          : QStringLiteral("Enter Command options for this CD (Optional)");
    else if (control == Text4)
        hint = QStringLiteral("Enter Working Directory");
    else if (control == Text7)
        hint = ownCommand ? QStringLiteral("Enter Alt Command to Launch CD (Optional)")
                          : QStringLiteral("Enter Alt Command options for this CD (Optional)");
    if (!hint.isEmpty())
        setWindowTitle(hint);
}

void RivodWindow::ResetCaption()
{
    setWindowTitle(QStringLiteral("Rivo ") + FromBytes(EditMode) + QStringLiteral(" Entry/Edit"));
}

void RivodWindow::CommandFocusIn()
{
    if (TipPending) {
        TipVisible = true;
        return;
    }
    program_.tips.setCaller(this);
    program_.tips.ShowTip(CommandTip, TipMode::Hint);
    Text3->setFocus();
    TipPending = true;
    // The tips window may hand the focus back later, or never have taken it;
    // either way the field holds it now, and the next focus-in changes nothing.
    if (Text3->hasFocus())
        TipVisible = true;
}

void RivodWindow::CommandFocusOut(Qt::FocusReason reason)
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
