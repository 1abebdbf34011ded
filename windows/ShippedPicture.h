// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/ShippedData.h"

#include <QImageReader>
#include <QPixmap>
#include <QString>

#include <string>

namespace rivo {

// A shipped picture, read as the format it is stored in. Without format
// detection Qt asks only the image plugin for that format, if any, instead
// of loading every image plugin to ask each whether it reads the file.
[[nodiscard]] inline QPixmap ShippedPicture(const std::string& name, const char* format)
{
    QImageReader reader(QString::fromStdString(ShippedFilePath(name)), format);
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

} // namespace rivo
