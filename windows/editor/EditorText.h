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
