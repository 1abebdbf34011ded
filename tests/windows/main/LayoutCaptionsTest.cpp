// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks that every caption of the three windows' layouts and the editor's
// menus is marked for translation, so that none stays English in another
// language.
#include "windows/LayoutCaptions.h"

#include "windows/editor/DiscEditorLayout.h"
#include "windows/main/TitleWindowLayout.h"
#include "windows/tips/TipsWindowLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

using namespace rivo;

TEST(LayoutCaptions, EveryCaptionOfTheLayoutsAndMenusIsMarked)
{
    const std::span<const char* const> marked = LayoutCaptions();
    const auto isMarked = [&](std::string_view caption) {
        return std::any_of(marked.begin(), marked.end(), [&](const char* text) { return caption == text; });
    };
    int captions = 0;
    for (const std::span<const ControlRow> rows : {TitleWindowControlRows, DiscEditorControlRows, TipsWindowControlRows}) {
        for (const ControlRow& row : rows) {
            if (std::string_view(row.caption).empty())
                continue;
            ++captions;
            EXPECT_TRUE(isMarked(row.caption)) << row.name << ": " << row.caption;
        }
    }
    EXPECT_GE(captions, 20);
    for (const WindowRow* window : {&TitleWindowLayout(), &DiscEditorLayout(), &TipsWindowLayout()})
        EXPECT_TRUE(isMarked(window->caption)) << window->name;
    for (const EditorMenuEntry& entry : EditorMenus()) {
        EXPECT_TRUE(isMarked(entry.menuCaption)) << entry.menuName;
        if (entry.kind != EntryKind::Separator) {
            EXPECT_TRUE(isMarked(entry.caption)) << entry.name;
        }
    }
}
