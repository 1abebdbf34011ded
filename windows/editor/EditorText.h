#pragma once

#include <QString>

#include <cstdint>
#include <string>

// Database texts are bytes; the fields show them as UTF-8, the user's
// encoding. A text that comes back from a field unchanged keeps its bytes, so
// a record the user did not touch is written back exactly as it was read.

[[nodiscard]] inline QString FromBytes(const std::string& bytes) { return QString::fromStdString(bytes); }

[[nodiscard]] inline std::string ToBytes(const QString& text) { return text.toStdString(); }

[[nodiscard]] inline std::string FieldBytes(const QString& text, const std::string& shownFrom)
{
    return text == FromBytes(shownFrom) ? shownFrom : ToBytes(text);
}

// " 0", " 123456", "-42": one blank where the sign of a positive number goes.
[[nodiscard]] inline QString DiscIdText(std::int32_t id)
{
    return (id >= 0 ? QStringLiteral(" ") : QString()) + QString::number(id);
}

// The value of an identity text: leading blanks skipped, a sign and decimal
// digits read, anything after them ignored; clamped to 32 bits.
[[nodiscard]] inline std::int32_t DiscIdValue(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    std::int64_t value = 0;
    for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i) {
        value = value * 10 + (text[i].unicode() - '0');
        if (value > INT32_MAX + std::int64_t{1})
            value = INT32_MAX + std::int64_t{1};
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        value = INT32_MAX;
    return static_cast<std::int32_t>(value);
}
