// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace rivo {

std::string QtClipboard::text()
{
    return QGuiApplication::clipboard()->text().toStdString();
}

} // namespace rivo
