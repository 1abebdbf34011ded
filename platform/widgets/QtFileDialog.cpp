// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtFileDialog.h"

#include "Translation.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>

namespace rivo {

// Qt names the dialog's settings file itself, whatever the application's
// names; only the folder of a user's settings files can be chosen.
void QtFileDialog::KeepSettingsInRivosFolder()
{
    const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    const QString base = QDir::isAbsolutePath(configHome) ? configHome : QDir::homePath() + QStringLiteral("/.config");
    const QString folder = base + QStringLiteral("/rivo");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

QtFileDialog::QtFileDialog(Resolver resolve) : resolve_(std::move(resolve))
{
    KeepSettingsInRivosFolder();
}

std::optional<std::string> QtFileDialog::openFile(const std::string& title, const std::string& initialDir)
{
    QString start;
    if (auto native = resolve_(initialDir))
        start = QString::fromStdString(*native);
    const QString chosen = QFileDialog::getOpenFileName(QApplication::activeWindow(), Translated(title.c_str()), start);
    if (chosen.isEmpty())
        return std::nullopt;
    QDir::setCurrent(QFileInfo(chosen).absolutePath());
    return chosen.toStdString();
}

} // namespace rivo
