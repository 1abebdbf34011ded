// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/LegacyText.h"

#include <QString>

#include <cstdint>
#include <string>

namespace rivo {

// Database texts are bytes; the fields show UTF-8 as it is and other 8-bit
// text (a file written in the Windows code page) as Windows-1252. A text that comes back from a field
// unchanged keeps its bytes, so a record the user did not touch is written
// back exactly as it was read; an edited one is stored in the record's own
// encoding where every character fits, else as UTF-8.

[[nodiscard]] inline QString FromBytes(const std::string& bytes) { return QString::fromStdString(DecodeText(bytes)); }

[[nodiscard]] inline std::string ToBytes(const QString& text) { return text.toStdString(); }

[[nodiscard]] inline std::string FieldBytes(const QString& text, const std::string& shownFrom, TextEncoding encoding)
{
    return text == FromBytes(shownFrom) ? shownFrom : EncodeText(ToBytes(text), encoding);
}

// Text pasted into a one-line field (a line copied from a terminal): line
// breaks at its end dropped, each one inside it a blank.
[[nodiscard]] inline QString OneLine(QString text)
{
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// " 0", " 123456", "-42": one blank where the sign of a positive number goes.
[[nodiscard]] inline QString DiscIdText(std::int32_t id)
{
    return (id >= 0 ? QStringLiteral(" ") : QString()) + QString::number(id);
}

} // namespace rivo
