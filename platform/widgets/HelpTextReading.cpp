// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "HelpTextReading.h"

#include <QAccessibleWidget>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace rivo {

namespace {

// Presents a text browser to assistive technologies as read-only, multi-line text, working on its
// document and text cursor without keeping a copy. Incoming offsets are clamped to the document's
// range before they become cursor positions. Requests for a line go through one helper that asks
// the text layout where lines wrap, so reading forward or back is a matter of stepping over the
// edge of the current line. Selecting and moving the caret change the browser's own cursor, so
// they show on the screen too.
class HelpTextInterface : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    // The role is editable text although nothing can be edited; state() adds the read-only flag
    // that corrects this.
    explicit HelpTextInterface(QTextBrowser* browser) : QAccessibleWidget(browser, QAccessible::EditableText) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.multiLine = true;
        state.selectableText = true;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // With two base classes, the text interface may sit at another address than the object
        // itself, so the cast must come before the pointer turns into void*.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        const QTextCursor cursor = browser()->textCursor();
        // A text cursor holds a single selection, so index 0 is the only one that can exist; other
        // indexes give the empty range 0 to 0.
        const bool has = selectionIndex == 0 && cursor.hasSelection();
        *startOffset = has ? cursor.selectionStart() : 0;
        *endOffset = has ? cursor.selectionEnd() : 0;
    }
    int selectionCount() const override { return browser()->textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { select(startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex != 0)
            return;
        // textCursor() returns a copy: clearing it changes nothing on the screen until it is set
        // back. The caret keeps its position.
        QTextCursor cursor = browser()->textCursor();
        cursor.clearSelection();
        browser()->setTextCursor(cursor);
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0)
            select(startOffset, endOffset);
    }

    int cursorPosition() const override { return browser()->textCursor().position(); }
    // An empty selection moves the caret and drops what was selected.
    void setCursorPosition(int position) override { select(position, position); }

    QString text(int startOffset, int endOffset) const override
    {
        QTextCursor cursor(document());
        cursor.setPosition(bounded(startOffset));
        cursor.setPosition(bounded(endOffset), QTextCursor::KeepAnchor);
        QString text = cursor.selectedText();
        // Qt marks breaks in selected text with Unicode separators. Each replacement swaps one
        // character for one, so indexes into the string still match document offsets.
        text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        text.replace(QChar::LineSeparator, QLatin1Char('\n'));
        text.replace(QChar::Nbsp, QLatin1Char(' '));
        return text;
    }

    // Lines as they are laid out on the screen, each with the line break
    // that ends its paragraph; other boundaries as Qt finds them in the text.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset, int* endOffset) const override
    {
        if (boundary != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textAtOffset(offset, boundary, startOffset, endOffset);
        lineAround(bounded(offset), startOffset, endOffset);
        return text(*startOffset, *endOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset, int* endOffset) const override
    {
        if (boundary != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textBeforeOffset(offset, boundary, startOffset, endOffset);
        int start = 0;
        int end = 0;
        lineAround(bounded(offset), &start, &end);
        // The first line has none before it: an empty range at 0 is the answer.
        if (start == 0) {
            *startOffset = *endOffset = 0;
            return {};
        }
        // The position just before this line belongs to the previous one, as its last character or
        // its paragraph's break.
        return textAtOffset(start - 1, boundary, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset, int* endOffset) const override
    {
        if (boundary != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textAfterOffset(offset, boundary, startOffset, endOffset);
        int start = 0;
        int end = 0;
        lineAround(bounded(offset), &start, &end);
        // The line's end is exclusive, so it is also the next line's start, unless the text ends
        // there.
        if (end >= characterCount()) {
            *startOffset = *endOffset = characterCount();
            return {};
        }
        return textAtOffset(end, boundary, startOffset, endOffset);
    }

    // Qt counts the final paragraph separator, which is no readable character: an empty document
    // counts 1 there and 0 here.
    int characterCount() const override { return std::max(0, document()->characterCount() - 1); }

    QRect characterRect(int offset) const override
    {
        QTextCursor at(document());
        at.setPosition(bounded(offset));
        // This is a caret's rectangle, so its width has to come from where the next character
        // begins. With lefts of 40 and 48, the right edge becomes 47, as QRect includes it. At a
        // line's end or in right-to-left text, the caret's width stays.
        QRect area = browser()->cursorRect(at);
        if (offset < characterCount()) {
            at.setPosition(bounded(offset + 1));
            const QRect next = browser()->cursorRect(at);
            if (next.top() == area.top() && next.left() > area.left())
                area.setRight(next.left() - 1);
        }
        return QRect(browser()->viewport()->mapToGlobal(area.topLeft()), area.size());
    }

    int offsetAtPoint(const QPoint& point) const override
    {
        // Screen readers give screen coordinates, while the browser finds text by viewport
        // coordinates; a point outside the viewport gives -1.
        const QPoint inside = browser()->viewport()->mapFromGlobal(point);
        if (!browser()->viewport()->rect().contains(inside))
            return -1;
        return browser()->cursorForPosition(inside).position();
    }

    void scrollToSubstring(int startIndex, int) override
    {
        QTextCursor at(document());
        at.setPosition(bounded(startIndex));
        const QRect area = browser()->cursorRect(at);
        // The rectangle is relative to the viewport, so its top is the distance to scroll: at
        // value 200 with top 350, the bar goes to 550. A negative top scrolls up.
        if (!browser()->viewport()->rect().contains(area))
            browser()->verticalScrollBar()->setValue(browser()->verticalScrollBar()->value() + area.top());
    }

    // No attributes are told: the whole text is one run.
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    // The cast holds because the constructor accepts nothing but a QTextBrowser.
    QTextBrowser* browser() const { return static_cast<QTextBrowser*>(widget()); }
    QTextDocument* document() const { return browser()->document(); }
    // The upper limit is itself allowed: it is the caret's place after the last character.
    int bounded(int offset) const { return std::clamp(offset, 0, characterCount()); }

    void select(int startOffset, int endOffset) const
    {
        QTextCursor cursor(document());
        cursor.setPosition(bounded(startOffset));
        // The anchor stays at the start and the caret lands on the end offset, which
        // cursorPosition() then reports.
        cursor.setPosition(bounded(endOffset), QTextCursor::KeepAnchor);
        browser()->setTextCursor(cursor);
    }

    // The laid-out line holding `offset`, with its paragraph's break when it
    // is the paragraph's last.
    void lineAround(int offset, int* startOffset, int* endOffset) const
    {
        const QTextBlock block = document()->findBlock(offset);
        if (!block.isValid()) {
            *startOffset = *endOffset = offset;
            return;
        }
        const QTextLayout* layout = block.layout();
        // The layout counts from the paragraph's start: offset 120 in a block at 100 is its
        // position 20.
        const QTextLine line = layout ? layout->lineForTextPosition(offset - block.position()) : QTextLine();
        // Without a laid-out line to go by, the whole paragraph counts as the line.
        if (!line.isValid()) {
            *startOffset = block.position();
            *endOffset = block.position() + block.length();
        } else {
            *startOffset = block.position() + line.textStart();
            *endOffset = *startOffset + line.textLength();
            if (line.lineNumber() == layout->lineCount() - 1)
                *endOffset = block.position() + block.length();
        }
        *endOffset = std::min(*endOffset, characterCount());
    }
};

} // namespace

// The object is created with new and not kept here, so it passes to the caller.
QAccessibleInterface* NewHelpTextInterface(QTextBrowser* browser)
{
    return new HelpTextInterface(browser);
}

} // namespace rivo
