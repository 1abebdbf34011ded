// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the window a menu start shows when no drive holds a disc: it says so, and opens a disc image only when asked.
#include "windows/main/NoDiscPrompt.h"

#include "support/ModalDialog.h"
#include "support/TempDir.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>

#include <gtest/gtest.h>

using namespace rivo;

TEST(NoDiscPrompt, SaysThereIsNoDiscAndOpensAnImageOnlyWhenAsked)
{
    TempDir dir;
    const std::string image = dir.write("game.iso", "not read here").string();

    QString said;
    WhenModalUp<QMessageBox>([&](QMessageBox& box) {
        said = box.text();
        box.button(QMessageBox::Close)->click();
    });
    EXPECT_EQ(AskForDiscImage(), std::nullopt);
    EXPECT_EQ(said, "There is no disc in any drive.");

    QStringList filters;
    WhenModalUp<QMessageBox>([&](QMessageBox& box) {
        WhenModalUp<QFileDialog>([&](QFileDialog& files) {
            filters = files.nameFilters();
            files.selectFile(QString::fromStdString(image));
            QMetaObject::invokeMethod(&files, "accept");
        });
        box.findChild<QAbstractButton*>("OpenImage")->click();
    });
    EXPECT_EQ(AskForDiscImage(), image);
    EXPECT_EQ(filters.value(0), "Disc images (*.iso *.cue *.toc *.nrg *.ISO *.CUE *.TOC *.NRG)");

    // A closed file dialog opens nothing.
    WhenModalUp<QMessageBox>([&](QMessageBox& box) {
        WhenModalUp<QFileDialog>([](QFileDialog& files) { QMetaObject::invokeMethod(&files, "reject"); });
        box.findChild<QAbstractButton*>("OpenImage")->click();
    });
    EXPECT_EQ(AskForDiscImage(), std::nullopt);
}
