// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiscEditorLayout.h"

#include "platform/widgets/Translation.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

#include <utility>

namespace rivo {

namespace {

// Supplies the editor's window row, control rows, default font and menu table, and turns the menu
// table into Qt menus. BuildEditorMenus walks the table once, top to bottom, then settles which
// menus appear on the bar. The object names it sets are how other code finds a menu again, as the
// conflict-copy check does with mFile.
constexpr WindowRow Window{"RIVOD", "Rivo Disk Entry", 1125, 765, 5475, 3705};

QString Text(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

const WindowRow& DiscEditorLayout()
{
    return Window;
}

std::span<const ControlRow> DiscEditorControls()
{
    return DiscEditorControlRows;
}

const std::vector<EditorMenuEntry>& EditorMenus()
{
    using E = EntryKind;
    using S = EntryState;
    // Rows of one menu must stay together: a new menu starts wherever menuName differs from the
    // row before, so a split group would give two menus of the same name.
    static const std::vector<EditorMenuEntry> entries = {
        // Shown while a sync tool's conflict copy lies beside RIVO.DAT. The
        // menu has no access key: Alt+F is the Find button's.
        {"mFile", "File", "mMerge", E::Entry, "&Merge Conflict Copy...", S::Hidden},
        {"mEdit", "&Edit", "mPaste", E::Entry, "&Paste", S::Enabled},
        {"mEdit", "&Edit", "mDummy", E::Separator, "", S::Enabled},
        {"mEdit", "&Edit", "mClass", E::Entry, "CD &Classes", S::Disabled},
        {"mEdit", "&Edit", "mDelete", E::Entry, "Delete CD", S::Disabled},
        {"mEdit", "&Edit", "mDummy2", E::Separator, "", S::Enabled},
        {"mEdit", "&Edit", "mSetup", E::Entry, "&Default Drive", S::Enabled},
        {"mEdit", "&Edit", "mTips", E::Entry, "&Tips", S::Hidden},
        {"mEdit", "&Edit", "mLookUp", E::Entry, "&Look up online", S::Hidden},
        {"mhelpm", "&Help", "mhelp", E::Entry, "&Contents", S::Enabled},
        {"mhelpm", "&Help", "mAbout", E::Entry, "&About", S::Enabled},
    };
    return entries;
}

QFont EditorDefaultFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    // Pixels, not points, so the text keeps its proportion to the twips layout whatever the
    // screen's DPI: a 255-twip label is 17 pixels high.
    font.setPixelSize(11);
    return font;
}

void BuildEditorMenus(QMenuBar* bar)
{
    QMenu* menu = nullptr;
    for (const EditorMenuEntry& entry : EditorMenus()) {
        if (!menu || menu->objectName() != Text(entry.menuName)) {
            menu = bar->addMenu(Translated(std::string(entry.menuCaption).c_str()));
            menu->setObjectName(Text(entry.menuName));
        }
        QAction* action = entry.kind == EntryKind::Separator ? menu->addSeparator() : menu->addAction(Translated(std::string(entry.caption).c_str()));
        action->setObjectName(Text(entry.name));
        // A Hidden entry is still enabled, so showing it later takes only setVisible(true).
        action->setEnabled(entry.state != EntryState::Disabled);
        action->setVisible(entry.state != EntryState::Hidden);
    }
    // A menu whose entries are all hidden stays off the bar until one shows.
    for (QMenu* built : bar->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) {
        const QList<QAction*> actions = built->actions();
        // Decided once, here: mFile starts off the bar because its one entry is hidden, and
        // whoever shows that entry later must show the menu too. A visible separator counts as an
        // entry.
        built->menuAction()->setVisible(std::any_of(actions.begin(), actions.end(), [](QAction* a) { return a->isVisible(); }));
    }
}

} // namespace rivo
