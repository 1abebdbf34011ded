// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "RivodLayout.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <utility>

namespace {

using K = ControlKind;

constexpr QColor DarkBlue{0, 0, 192};
// For the labels left of a field: each ends at 1215 (Label5: 360 + 855), 105 short of the boxes at
// 1320.
constexpr ControlFlag FieldLabel = RightAligned | NoTabStop;
// For Text1, Text5 and Text6, which show the disc's identity: code fills them, and the user can
// neither type into them nor tab to them.
constexpr ControlFlag ReadOnlyField = Disabled | NoTabStop;
// For the rows without a visible part. Their tab number 0 is also Text2's, but NoTabStop keeps
// them out of the tab order.
constexpr ControlFlag Service = NoTabStop | Hidden;

// The size has to hold the table below: its rightmost edge is 5415 (Text2: 1320 + 4095) and its
// lowest 3615 (Command3: 3120 + 495), inside 5475 by 3705. A control placed beyond that needs a
// larger window here.
constexpr WindowRow Window{"RIVOD", "Rivo Disk Entry", 1125, 765, 5475, 3705};

// Every control takes the window's font (RivodDefaultFont).
constexpr ControlRow Controls[] = {
    // name         kind              caption                                                     left  top   width height font colour      tab flags
    {"Command7",    K::Button,        "Find",                                                     4800, 2760, 615,  255,   {},  WindowText, 9,  NoFlags},
    {"Text7",       K::TextBox,       "",                                                         1320, 2730, 3375, 285,   {},  WindowText, 3,  NoFlags},
    {"MsgBlaster1", K::NoVisiblePart, "",                                                         0,    0,    0,    0,     {},  WindowText, 0,  Service},
    {"Command6",    K::Button,        ">",                                                        5160, 600,  255,  195,   {},  WindowText, 11, Hidden},
    {"Command5",    K::Button,        "<",                                                        5160, 240,  255,  195,   {},  WindowText, 10, Hidden},
    {"Text6",       K::TextBox,       "",                                                         3360, 360,  1815, 285,   {},  WindowText, 19, ReadOnlyField},
    {"Text5",       K::TextBox,       "",                                                         1320, 360,  1935, 285,   {},  WindowText, 17, ReadOnlyField},
    {"Command4",    K::Button,        "Exit w/o Update",                                          3120, 3120, 1575, 495,   {},  WindowText, 5,  NoFlags},
    {"Command3",    K::Button,        "Update and Exit",                                          1320, 3120, 1575, 495,   {},  WindowText, 4,  NoFlags},
    {"CMDialog1",   K::NoVisiblePart, "",                                                         4920, 3120, 0,    0,     {},  WindowText, 0,  Service},
    {"Command2",    K::Button,        "Find",                                                     4800, 2280, 615,  255,   {},  WindowText, 8,  NoFlags},
    {"Text4",       K::TextBox,       "",                                                         1320, 2280, 3375, 285,   {},  WindowText, 2,  NoFlags},
    {"Command1",    K::Button,        "Find",                                                     4800, 1800, 615,  255,   {},  WindowText, 7,  NoFlags},
    {"Text3",       K::TextBox,       "",                                                         1320, 1800, 3375, 285,   {},  WindowText, 1,  NoFlags},
    {"Text2",       K::TextBox,       "",                                                         1320, 1320, 4095, 285,   {},  WindowText, 0,  NoFlags},
    {"Combo1",      K::DropDownList,  "",                                                         1320, 840,  1575, 300,   {},  WindowText, 6,  NoFlags},
    {"Text1",       K::TextBox,       "",                                                         120,  360,  1095, 285,   {},  WindowText, 16, ReadOnlyField},
    {"Label7",      K::Label,         "Alt Command:",                                             0,    2760, 1215, 255,   {},  WindowText, 21, FieldLabel},
    {"Label6",      K::Label,         "Rivo Version 1.0  Copyright (C) 2026 The Rivo developers", 240,  0,    5175, 255,   {},  DarkBlue,   20, NoTabStop},
    {"Label1",      K::Label,         "",                                                         5040, 840,  375,  255,   {},  WindowText, 18, NoTabStop},
    {"Label5",      K::Label,         "Directory:",                                               360,  2280, 855,  255,   {},  WindowText, 15, FieldLabel},
    {"Label4",      K::Label,         "Command:",                                                 240,  1800, 975,  255,   {},  WindowText, 14, FieldLabel},
    {"Label3",      K::Label,         "Description:",                                             120,  1320, 1095, 255,   {},  WindowText, 13, FieldLabel},
    {"Label2",      K::Label,         "Disk Class:",                                              240,  840,  975,  255,   {},  WindowText, 12, FieldLabel},
};

QString Text(std::string_view text)
{
    // The length is passed along because a string_view need not end in a zero byte.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

const WindowRow& RivodWindowLayout()
{
    return Window;
}

std::span<const ControlRow> RivodControls()
{
    // The span looks into the constant table without copying it, and stays valid for the whole
    // run.
    return Controls;
}

const std::vector<RivodMenuEntry>& RivodMenus()
{
    using E = EntryKind;
    using S = EntryState;
    // Rows of one menu must stay next to each other, as BuildRivodMenus() opens a new menu
    // whenever menuName changes. mClass and mDelete start disabled; RunStartup() enables them when
    // the disc has an entry. The list is built on the first call and shared by later ones.
    static const std::vector<RivodMenuEntry> entries = {
        {"mEdit", "&Edit", "mPaste", E::Entry, "&Paste", S::Enabled},
        {"mEdit", "&Edit", "mDummy", E::Separator, "", S::Enabled},
        {"mEdit", "&Edit", "mClass", E::Entry, "CD &Classes", S::Disabled},
        {"mEdit", "&Edit", "mDelete", E::Entry, "Delete CD", S::Disabled},
        {"mEdit", "&Edit", "mDummy2", E::Separator, "", S::Enabled},
        {"mEdit", "&Edit", "mSetup", E::Entry, "&Default Drive", S::Enabled},
        {"mEdit", "&Edit", "mTips", E::Entry, "&Tips", S::Hidden},
        {"mhelpm", "&Help", "mhelp", E::Entry, "&Contents", S::Enabled},
        {"mhelpm", "&Help", "mAbout", E::Entry, "&About", S::Enabled},
    };
    return entries;
}

QFont RivodDefaultFont()
{
    QFont font;
    // The families are tried in this order; the sans-serif hint guides the choice where none of
    // them is installed.
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    // A size in pixels, not points, keeps the text from growing with the screen's resolution
    // setting while the layout's numbers stay fixed.
    font.setPixelSize(11);
    return font;
}

void BuildRivodMenus(QMenuBar* bar)
{
    QMenu* menu = nullptr;
    for (const RivodMenuEntry& entry : RivodMenus()) {
        // Menus are told apart by object name, not caption. The seven mEdit rows share one menu
        // and the first mhelpm row opens the next, so nine rows give two menus.
        if (!menu || menu->objectName() != Text(entry.menuName)) {
            menu = bar->addMenu(Text(entry.menuCaption));
            // The test above reads this name; without it, each row would open a menu of its own.
            menu->setObjectName(Text(entry.menuName));
        }
        // A separator is an action as well, so it takes a name and a state like the others.
        QAction* action = entry.kind == EntryKind::Separator ? menu->addSeparator() : menu->addAction(Text(entry.caption));
        action->setObjectName(Text(entry.name));
        // One state sets two switches: a Disabled entry stays visible, and a Hidden one stays
        // enabled, so showing it is enough to make it usable.
        action->setEnabled(entry.state != EntryState::Disabled);
        action->setVisible(entry.state != EntryState::Hidden);
    }
}
