// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "LayoutCaptions.h"

#include <QtGlobal>

namespace rivo {

namespace {

// Holds the interface's English texts in one static array and hands them out as a read-only view.
// QT_TRANSLATE_NOOP leaves each literal unchanged at run time and only marks it for extraction
// under the context "Rivo", so nothing here is translated. Qt looks a translation up by its exact
// source text, so an entry has to match the text used in the windows character for character,
// including each "&" before a shortcut letter, the trailing dots and double spaces. Changing a
// caption in only one place leaves it shown in English.
constexpr const char* Captions[] = {
    // The title window
    QT_TRANSLATE_NOOP("Rivo", "Rivo"),
    QT_TRANSLATE_NOOP("Rivo", "Click To Edit Disk"),
    QT_TRANSLATE_NOOP("Rivo", "Version 1.0"),
    QT_TRANSLATE_NOOP("Rivo", "Copyright \u00a9 2026 The Rivo developers"),
    // The editor
    QT_TRANSLATE_NOOP("Rivo", "Rivo Disk Entry"),
    QT_TRANSLATE_NOOP("Rivo", "Rivo Version 1.0  Copyright (C) 2026 The Rivo developers"),
    QT_TRANSLATE_NOOP("Rivo", "Disk Class:"),
    QT_TRANSLATE_NOOP("Rivo", "Description:"),
    QT_TRANSLATE_NOOP("Rivo", "Command:"),
    QT_TRANSLATE_NOOP("Rivo", "Directory:"),
    QT_TRANSLATE_NOOP("Rivo", "Alt Command:"),
    QT_TRANSLATE_NOOP("Rivo", "Find"),
    QT_TRANSLATE_NOOP("Rivo", "<"),
    QT_TRANSLATE_NOOP("Rivo", ">"),
    QT_TRANSLATE_NOOP("Rivo", "Update and Exit"),
    QT_TRANSLATE_NOOP("Rivo", "Exit w/o Update"),
    QT_TRANSLATE_NOOP("Rivo", "File"),
    QT_TRANSLATE_NOOP("Rivo", "&Merge Conflict Copy..."),
    QT_TRANSLATE_NOOP("Rivo", "&Edit"),
    QT_TRANSLATE_NOOP("Rivo", "&Look up online"),
    QT_TRANSLATE_NOOP("Rivo", "&Paste"),
    QT_TRANSLATE_NOOP("Rivo", "CD &Classes"),
    QT_TRANSLATE_NOOP("Rivo", "Delete CD"),
    QT_TRANSLATE_NOOP("Rivo", "&Default Drive"),
    QT_TRANSLATE_NOOP("Rivo", "&Tips"),
    QT_TRANSLATE_NOOP("Rivo", "&Help"),
    QT_TRANSLATE_NOOP("Rivo", "&Contents"),
    QT_TRANSLATE_NOOP("Rivo", "&About"),
    QT_TRANSLATE_NOOP("Rivo", "Enter Title/Description of CD (Optional)"),
    QT_TRANSLATE_NOOP("Rivo", "Enter Name of Class"),
    QT_TRANSLATE_NOOP("Rivo", "Enter Command to Launch CD (Required)"),
    QT_TRANSLATE_NOOP("Rivo", "Enter Command options for this CD (Optional)"),
    QT_TRANSLATE_NOOP("Rivo", "Enter Working Directory"),
    QT_TRANSLATE_NOOP("Rivo", "Enter Alt Command to Launch CD (Optional)"),
    QT_TRANSLATE_NOOP("Rivo", "Enter Alt Command options for this CD (Optional)"),
    QT_TRANSLATE_NOOP("Rivo", "Find the program for Command"),
    QT_TRANSLATE_NOOP("Rivo", "Find the Directory"),
    QT_TRANSLATE_NOOP("Rivo", "Find the program for Alt Command"),
    QT_TRANSLATE_NOOP("Rivo", "Previous entry"),
    QT_TRANSLATE_NOOP("Rivo", "Next entry"),
    QT_TRANSLATE_NOOP("Rivo", "Select the Program to run to launch this CD"),
    QT_TRANSLATE_NOOP("Rivo", "Select a file in the Working Directory for this CD"),
    QT_TRANSLATE_NOOP("Rivo", "Select the Alt Program to run to launch this CD"),
    QT_TRANSLATE_NOOP("Rivo", "Enter letter of default CD-ROM Drive"),
    QT_TRANSLATE_NOOP("Rivo", "The changes have not been saved. Leave without saving them?"),
    // The tips window
    QT_TRANSLATE_NOOP("Rivo", "ORT Tips"),
    QT_TRANSLATE_NOOP("Rivo", "Retry"),
    QT_TRANSLATE_NOOP("Rivo", "OK"),
    QT_TRANSLATE_NOOP("Rivo", "Cancel"),
    QT_TRANSLATE_NOOP("Rivo", "More Info"),
    QT_TRANSLATE_NOOP("Rivo", "Don't show this info again"),
    QT_TRANSLATE_NOOP("Rivo", "Add a new tip?"),
    QT_TRANSLATE_NOOP("Rivo", "New Tip?"),
    QT_TRANSLATE_NOOP("Rivo", "What is the Help Key?"),
};

} // namespace

// The span refers to the static array and copies nothing, so it stays valid for the whole run and
// callers have nothing to free. The entries come in the order written above, grouped by window.
std::span<const char* const> LayoutCaptions()
{
    // The array converts to a span whose length comes from its type, so a new entry needs no count
    // or end marker to be updated.
    return Captions;
}

} // namespace rivo
