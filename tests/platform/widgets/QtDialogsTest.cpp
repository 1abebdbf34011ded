// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the input box, the Yes/No box and the error box as the user answers them: what comes back, titles, and "" for a cancelled input.
#include "platform/widgets/QtDialogs.h"

#include "support/ModalDialog.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

TEST(QtDialogs, InputBoxGivesTheTypedTextOrNothingWhenCancelled)
{
    QtDialogs dialogs;
    QString shownPrompt;
    QString shownTitle;
    QString shownDefault;
    WhenModalUp<QInputDialog>([&](QInputDialog& box) {
        shownPrompt = box.labelText();
        shownTitle = box.windowTitle();
        shownDefault = box.textValue();
        box.setTextValue(QString::fromUtf8("\xc3\x89"));
        box.accept();
    });
    EXPECT_EQ(dialogs.inputBox("Enter letter of default CD-ROM Drive", "", "E"), "\xc3\x89");
    EXPECT_EQ(shownPrompt, "Enter letter of default CD-ROM Drive");
    EXPECT_EQ(shownTitle, "RIVO");
    EXPECT_EQ(shownDefault, "E");

    WhenModalUp<QInputDialog>([](QInputDialog& box) {
        box.setTextValue("typed, then cancelled");
        box.reject();
    });
    EXPECT_EQ(dialogs.inputBox("Prompt", "Own title", "x"), "");
}

TEST(QtDialogs, YesNoBoxAnswersWithTheButtonPressed)
{
    QtDialogs dialogs;
    for (const auto& [button, answer] : {std::pair{QMessageBox::Yes, Dialogs::Yes}, std::pair{QMessageBox::No, Dialogs::No}}) {
        QString title;
        WhenModalUp<QMessageBox>([&title, button = button](QMessageBox& box) {
            title = box.windowTitle();
            box.button(button)->click();
        });
        EXPECT_EQ(dialogs.messageBox("Add a new tip?", Dialogs::QuestionYesNo, "New Tip?"), answer);
        EXPECT_EQ(title, "New Tip?");
    }
}

TEST(QtDialogs, ErrorBoxShowsTheTextUntilAcknowledged)
{
    QtDialogs dialogs;
    QString text;
    QString name;
    WhenModalUp<QMessageBox>([&](QMessageBox& box) {
        text = box.text();
        name = box.objectName();
        box.button(QMessageBox::Ok)->click();
    });
    dialogs.reportError("RIVO.DAT could not be written: disk full.");
    EXPECT_EQ(text, "RIVO.DAT could not be written: disk full.");
    EXPECT_EQ(name, "ErrorBox");
}
