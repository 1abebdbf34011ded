// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QRect>
#include <QString>

#include <cmath>
#include <string_view>

namespace rivo {

// The windows' fixed layouts are given in twips (1/1440 inch) at 96 dots per
// inch, and their fonts by the designer's face names; these turn both into
// what Qt draws with.

inline constexpr int TwipsPerPixel = 15;

[[nodiscard]] constexpr int TwipsToPixels(int twips)
{
    return twips / TwipsPerPixel;
}

[[nodiscard]] inline QRect TwipsRect(int left, int top, int width, int height)
{
    return {TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height)};
}

// The designer's faces, as the nearest installed ones (fonts-liberation).
[[nodiscard]] inline QString InstalledFace(std::string_view face)
{
    if (face == "MS Sans Serif")
        return QStringLiteral("Liberation Sans");
    if (face == "Times New Roman")
        return QStringLiteral("Liberation Serif");
    return QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size()));
}

// Point sizes become pixel sizes at 96 dpi, so text fits the fixed geometry
// on any screen.
[[nodiscard]] inline int PointsToPixels(double points)
{
    return static_cast<int>(std::lround(points * 96.0 / 72.0));
}

[[nodiscard]] inline QFont LayoutFont(std::string_view face, double points, bool bold)
{
    QFont font(InstalledFace(face));
    font.setPixelSize(PointsToPixels(points));
    font.setBold(bold);
    return font;
}

} // namespace rivo
