/*
 * Hands out the Qt clipboard's text as UTF-8.
 */
#include "QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

// Needs a running QGuiApplication, which owns the clipboard.
std::string QtClipboard::text()
{
    return QGuiApplication::clipboard()->text().toStdString();
}
