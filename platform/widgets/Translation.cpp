// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Translation.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace rivo {

void LoadTranslations()
{
    const QLocale locale;
    // The program's texts are written in English, as Qt's are: an English
    // or C locale has nothing to load.
    if (locale.language() == QLocale::C || locale.language() == QLocale::English)
        return;
    // Qt's own from where Qt keeps them (qt6-translations-l10n), Rivo's from
    // the program itself (rivo_de.qm, built from data/translations).
    auto* qt = new QTranslator(QCoreApplication::instance());
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    auto* own = new QTranslator(QCoreApplication::instance());
    if (own->load(locale, QStringLiteral("rivo"), QStringLiteral("_"), QStringLiteral(":/i18n")))
        QCoreApplication::installTranslator(own);
}

} // namespace rivo
