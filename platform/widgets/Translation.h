// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>

#include <string>

namespace rivo {

// Rivo's texts in the user's language. Every text of the windows and their
// dialogs is written in English in the code, marked for Qt Linguist in the
// context "Rivo" (QT_TRANSLATE_NOOP("Rivo", ...) in a table, or
// QCoreApplication::translate("Rivo", ...) where it is used), and shown
// through Translated; a text without a translation shows as written. The
// texts the files hold (tips, class names, titles) are shown as they are.
inline constexpr const char* TranslationContext = "Rivo";

// The UTF-8 text in the user's language.
[[nodiscard]] inline QString Translated(const char* text)
{
    return QCoreApplication::translate(TranslationContext, text);
}
// The same for a service that takes UTF-8 bytes.
[[nodiscard]] inline std::string TranslatedText(const char* text)
{
    return Translated(text).toStdString();
}

// Installs Qt's own translations (its buttons and dialogs) and Rivo's for
// the user's language (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, as QLocale reads
// them); English needs none. Called once, after the application is made.
void LoadTranslations();

} // namespace rivo
