// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the input box, the Yes/No box and the error box as the user answers them: what comes back, titles, "" for a cancelled input, and texts shown as plain text.
#include "platform/widgets/QtDialogs.h"

#include "support/ModalDialog.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace rivo;

// Answers each box from inside its own event loop, since a call such as inputBox returns only once
// the box is closed. WhenModalUp therefore has to be armed before the call; its callback gets the
// box, notes what it shows in locals captured by reference, and then accepts, rejects or presses a
// button. The checks after the call compare those notes and the returned answer.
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
        // The two bytes are the UTF-8 form of one accented letter, so the comparison below also
        // shows that typed text comes back as UTF-8.
        box.setTextValue(QString::fromUtf8("\xc3\x89"));
        box.accept();
    });
    // The empty title is replaced by "Rivo", as the check of shownTitle shows.
    EXPECT_EQ(dialogs.inputBox("Enter letter of default CD-ROM Drive", "", "E"), "\xc3\x89");
    EXPECT_EQ(shownPrompt, "Enter letter of default CD-ROM Drive");
    EXPECT_EQ(shownTitle, "Rivo");
    EXPECT_EQ(shownDefault, "E");

    WhenModalUp<QInputDialog>([](QInputDialog& box) {
        box.setTextValue("typed, then cancelled");
        box.reject();
    });
    // Cancelling gives neither the typed text nor the default "x".
    EXPECT_EQ(dialogs.inputBox("Prompt", "Own title", "x"), "");
}

TEST(QtDialogs, YesNoBoxAnswersWithTheButtonPressed)
{
    QtDialogs dialogs;
    for (const auto& [button, answer] : {std::pair{QMessageBox::Yes, Dialogs::Yes}, std::pair{QMessageBox::No, Dialogs::No}}) {
        QString title;
        // The init capture is needed because a structured binding cannot be captured by name
        // before C++20.
        WhenModalUp<QMessageBox>([&title, button = button](QMessageBox& box) {
            title = box.windowTitle();
            box.button(button)->click();
        });
        EXPECT_EQ(dialogs.messageBox("Add a new tip?", Dialogs::QuestionYesNo, "New Tip?"), answer);
        EXPECT_EQ(title, "New Tip?");
    }
}

TEST(QtDialogs, ReturnAnswersYesUnlessNoIsTheDefault)
{
    QtDialogs dialogs;
    for (const auto& [style, answer] : {std::pair{Dialogs::QuestionYesNo, Dialogs::Yes},
                                        std::pair{Dialogs::QuestionYesNo | Dialogs::NoByDefault, Dialogs::No}}) {
        // The key goes to the box, not to a button, so the default button takes it: Yes for the
        // plain style, No once NoByDefault is added.
        WhenModalUp<QMessageBox>([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); });
        EXPECT_EQ(dialogs.messageBox("Leave?", style, "Exit w/o Update"), answer) << style;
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

// Neither a window closing nor a quit asked for while the box is up ends
// it: the user's answer does.
TEST(QtDialogs, ErrorBoxStaysUntilTheUserAnswersIt)
{
    QtDialogs dialogs;
    QWidget picture;
    picture.show();
    QApplication::setActiveWindow(&picture);
    int answered = 0;
    WhenModalUp<QMessageBox>([&](QMessageBox& box) {
        // Without a parent, the box cannot be taken down together with the picture window.
        EXPECT_EQ(box.parentWidget(), nullptr);
        picture.close();
        // exit() ends the event loops that are running, the box's own among them. The inner
        // callback is armed after it, so it meets the box that is up once the exit has been dealt
        // with.
        QCoreApplication::exit(1);
        WhenModalUp<QMessageBox>([&](QMessageBox& again) {
            ++answered;
            // Escape presses the button of a message box that has only one.
            QTest::keyClick(&again, Qt::Key_Escape);
        });
    });
    dialogs.reportError("Game: Could not start E:\\NOSUCH.EXE: program not found.");
    // A count of 0 would mean that reportError returned before the user had answered.
    EXPECT_EQ(answered, 1);
}

// A disc's or a file's text in a box is plain text: markup shows as written,
// control characters and broken bytes escaped.
TEST(QtDialogs, BoxesShowTheirTextsAsPlainText)
{
    QtDialogs dialogs;
    // The byte 0x1b is a control character and 0xff never occurs in valid UTF-8; both are expected
    // as visible escapes, \x1b and \xff.
    const std::string hostile = "<b>Evil</b> <img src='/etc/passwd'> <i>\x1b[31m\xff";
    const QString shown = QString::fromUtf8("<b>Evil</b> <img src='/etc/passwd'> <i>\\x1b[31m\\xff");
    std::vector<std::pair<QString, Qt::TextFormat>> seen;
    const auto labels = [&](QWidget& box) {
        // A box can hold other labels, such as the one for its icon, so only those carrying the
        // hostile text are kept.
        for (const QLabel* label : box.findChildren<QLabel*>())
            if (label->text().contains("Evil"))
                seen.emplace_back(label->text(), label->textFormat());
    };
    WhenModalUp<QMessageBox>([&](QMessageBox& box) {
        labels(box);
        box.button(QMessageBox::Ok)->click();
    });
    dialogs.reportError(hostile);
    WhenModalUp<QMessageBox>([&](QMessageBox& box) {
        labels(box);
        box.button(QMessageBox::Ok)->click();
    });
    dialogs.messageBox(hostile, 0, "");
    WhenModalUp<QInputDialog>([&](QInputDialog& box) {
        labels(box);
        box.reject();
    });
    (void)dialogs.inputBox(hostile, "", "");
    // One label from each of the three boxes; without this check an empty list would pass the loop
    // below.
    ASSERT_EQ(seen.size(), 3u);
    for (const auto& [text, format] : seen) {
        EXPECT_EQ(text, shown);
        // text() returns the same string whatever the format, so only the format shows that the
        // tags are not rendered.
        EXPECT_EQ(format, Qt::PlainText);
    }
}
