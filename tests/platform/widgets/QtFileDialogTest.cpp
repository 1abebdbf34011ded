// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the open-file dialog: the drive-letter start folder resolved, a chosen file's folder made current, a cancel changing nothing, and its history kept in Rivo's own folder.
#include "platform/widgets/QtFileDialog.h"

#include "support/ModalDialog.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

using namespace rivo;

// Runs one dialog object twice, first accepting a file and then cancelling, and looks at the
// process's current folder after each run.
TEST(QtFileDialog, ChosenFilesFolderBecomesCurrentAndACancelChangesNothing)
{
    TempDir dir;
    dir.write("GAMES/RUN.EXE", "program");
    const std::string games = (dir.path() / "GAMES").string();
    const QString before = QDir::currentPath();
    std::string resolved;
    // Stands in for the drive-letter lookup: it records the path it was asked for and answers with
    // the GAMES folder, so the Windows-style path and the real folder can be checked separately.
    QtFileDialog dialog([&](const std::string& path) -> std::optional<std::string> {
        resolved = path;
        return games;
    });

    QString startedIn;
    QString title;
    WhenModalUp<QFileDialog>([&](QFileDialog& box) {
        startedIn = box.directory().absolutePath();
        title = box.windowTitle();
        box.selectFile(QString::fromStdString(games + "/RUN.EXE"));
        // QFileDialog declares accept as protected, so it is called by name through the
        // meta-object system.
        QMetaObject::invokeMethod(&box, "accept");
    });
    const std::optional<std::string> chosen = dialog.openFile("Select the Program to run to launch this CD", "E:\\GAMES");
    EXPECT_EQ(resolved, "E:\\GAMES");
    EXPECT_EQ(startedIn, QString::fromStdString(games));
    EXPECT_EQ(title, "Select the Program to run to launch this CD");
    ASSERT_TRUE(chosen);
    EXPECT_EQ(std::filesystem::path(*chosen), std::filesystem::path(games) / "RUN.EXE");
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(games));

    // The first run left GAMES as the current folder. Going back first means that a cancel which
    // wrongly switched to GAMES would show.
    QDir::setCurrent(before);
    WhenModalUp<QFileDialog>([](QFileDialog& box) { QMetaObject::invokeMethod(&box, "reject"); });
    EXPECT_EQ(dialog.openFile("Select the Alt Program to run to launch this CD", "E:\\GAMES"), std::nullopt);
    EXPECT_EQ(QDir::currentPath(), before);
}

// Qt writes the dialog's history when the dialog closes: into
// ${XDG_CONFIG_HOME}/rivo, nothing straight in the configuration home.
TEST(QtFileDialog, HistoryIsKeptInRivosConfigurationFolder)
{
    TempDir dir;
    const std::string config = (dir.path() / "config").string();
    // Set before the dialog is made, so that the configuration folder is already the temporary one
    // whenever Qt looks it up.
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    QtFileDialog dialog([&](const std::string&) { return std::optional<std::string>(dir.str()); });
    WhenModalUp<QFileDialog>([](QFileDialog& box) { QMetaObject::invokeMethod(&box, "reject"); });
    EXPECT_EQ(dialog.openFile("Select the Program to run to launch this CD", "E:\\"), std::nullopt);
    std::vector<std::string> written;
    // The test never creates this folder, and the iterator throws if it is missing, so the dialog
    // must have made it even though it was cancelled.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(config))
        written.push_back(std::filesystem::relative(entry.path(), config).string());
    // Directory iteration has no fixed order, so the list is sorted before it is compared.
    std::sort(written.begin(), written.end());
    // The walk lists folders as well as files, hence the entry "rivo". Comparing the whole list
    // also catches a file written beside that folder.
    EXPECT_EQ(written, (std::vector<std::string> {"rivo", "rivo/QtProject.conf"}));
}
