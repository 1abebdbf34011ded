// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtDialogs.h"

#include "core/FailureTitle.h"
#include "core/ShownText.h"
#include "Translation.h"

#include <QApplication>
#include <QCoreApplication>
#include <QInputDialog>
#include <QLabel>
#include <QAbstractButton>
#include <QMessageBox>

namespace rivo {

// Every text a box shows may hold a disc's or a file's text: it is shown as
// plain text, its control characters and broken bytes escaped, never read
// as markup.
namespace {
// A fixed text of Rivo's comes in the user's language; any other (a
// message naming a disc or a file) has no translation and shows as it is.
QString Shown(const std::string& text)
{
    return Translated(ShownText(text).c_str());
}

QString titleOrApplication(const std::string& title)
{
    return title.empty() ? QStringLiteral("Rivo") : Shown(title);
}
} // namespace

std::string QtDialogs::inputBox(const std::string& prompt, const std::string& title, const std::string& defaultAnswer)
{
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setObjectName("InputBox");
    dialog.setWindowTitle(titleOrApplication(title));
    dialog.setLabelText(Shown(prompt));
    // QInputDialog has no text format setter of its own, so its label is set directly, and only
    // after setLabelText, since the label must exist to be found.
    for (QLabel* label : dialog.findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    // The answer is read back from this field, so the default goes in unescaped: run through
    // Shown, an accepted default could come back changed.
    dialog.setTextValue(QString::fromStdString(defaultAnswer));
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    // Cancelling gives an empty string, the same as accepting an empty field; callers cannot tell
    // the two apart.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.textValue().toStdString();
}

int QtDialogs::messageBox(const std::string& text, int style, const std::string& title)
{
    QMessageBox box(QApplication::activeWindow());
    box.setObjectName("MessageBox");
    box.setWindowTitle(titleOrApplication(title));
    box.setTextFormat(Qt::PlainText);
    box.setText(Shown(text));
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    if ((style & ~(NoByDefault | MergeOrCancel)) == QuestionYesNo) {
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton((style & NoByDefault) != 0 ? QMessageBox::No : QMessageBox::Yes);
        if ((style & MergeOrCancel) != 0) {
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::Cancel);
            box.setDefaultButton((style & NoByDefault) != 0 ? QMessageBox::Cancel : QMessageBox::Yes);
            box.button(QMessageBox::Yes)->setText(QCoreApplication::translate("Rivo", "&Merge"));
        }
        return box.exec() == QMessageBox::Yes ? Yes : No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return 1;
}

void QtDialogs::reportError(const std::string& text)
{
    // A window of its own: a parent closing meanwhile (the picture window at
    // the end of a start-up) would take the box with it unanswered.
    QMessageBox box;
    box.setObjectName("ErrorBox");
    box.setWindowTitle(Shown(FailureTitle(text)));
    box.setIcon(QMessageBox::Warning);
    box.setTextFormat(Qt::PlainText);
    box.setText(Shown(text));
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.setWindowModality(Qt::ApplicationModal);
    // Only the user ends it (OK, Return, Esc, closing it). Not exec(): once
    // the application has been asked to quit, every event loop started
    // after returns at once, box and all; this wait ends with the answer.
    while (!box.clickedButton()) {
        if (!box.isVisible())
            box.show();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

} // namespace rivo
