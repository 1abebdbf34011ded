// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the window a menu start shows when no drive holds a disc: it says so, and opens a disc image only when asked.
#include "windows/main/NoDiscPrompt.h"

#include "support/ModalDialog.h"
#include "support/TempDir.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>
#include <QTest>

#include <filesystem>

#include <gtest/gtest.h>

using namespace rivo;

// Each WhenModalUp step is set before the call that brings its window up, because that call
// returns only once the window is closed. Here Close must give no path, and Open Image must give
// the chosen one.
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
        // The file dialog comes up from inside the click on OpenImage, so its step has to be in
        // place before that click.
        WhenModalUp<QFileDialog>([&](QFileDialog& files) {
            filters = files.nameFilters();
            files.selectFile(QString::fromStdString(image));
            // accept is a protected slot of QFileDialog, so it is called by name through the
            // meta-object.
            QMetaObject::invokeMethod(&files, "accept");
        });
        box.findChild<QAbstractButton*>("OpenImage")->click();
    });
    EXPECT_EQ(AskForDiscImage(), image);
    EXPECT_EQ(filters.value(0), "Disc images (*.iso *.cue *.toc *.nrg *.ISO *.CUE *.TOC *.NRG)");

}

TEST(NoDiscPrompt, EscInTheFileDialogGoesBackToTheOfferAndItsHistoryStaysInRivosFolder)
{
    TempDir dir;
    const std::string config = (dir.path() / "config").string();
    // Qt keeps the file dialog's history in QtProject.conf under this folder, so the variable must
    // be set before the dialog is made.
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    int offers = 0;
    WhenModalUp<QMessageBox>([&](QMessageBox& box) {
        ++offers;
        WhenModalUp<QFileDialog>([&](QFileDialog& files) {
            QTest::keyClick(&files, Qt::Key_Escape);
            // Esc brings the offer up again only after this step returns, so setting the next step
            // after the key press is still in time.
            WhenModalUp<QMessageBox>([&](QMessageBox& again) {
                ++offers;
                again.button(QMessageBox::Close)->click();
            });
        });
        box.findChild<QAbstractButton*>("OpenImage")->click();
    });
    EXPECT_EQ(AskForDiscImage(), std::nullopt);
    EXPECT_EQ(offers, 2);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "config/rivo/QtProject.conf"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "config/QtProject.conf"));
    // The environment belongs to the whole process, so a later test would otherwise still see this
    // test's folder.
    unsetenv("XDG_CONFIG_HOME");
}
