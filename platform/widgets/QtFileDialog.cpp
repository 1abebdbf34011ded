// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtFileDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

QtFileDialog::QtFileDialog(Resolver resolve) : resolve_(std::move(resolve)) {}

std::optional<std::string> QtFileDialog::openFile(const std::string& title, const std::string& initialDir)
{
    QString start;
    if (auto native = resolve_(initialDir))
        start = QString::fromStdString(*native);
    const QString chosen = QFileDialog::getOpenFileName(QApplication::activeWindow(), QString::fromStdString(title), start);
    if (chosen.isEmpty())
        return std::nullopt;
    QDir::setCurrent(QFileInfo(chosen).absolutePath());
    return chosen.toStdString();
}
