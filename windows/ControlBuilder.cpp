// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ControlBuilder.h"

#include "LayoutUnits.h"
#include "ScreenPlacement.h"

#include "platform/widgets/Translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace rivo {

namespace {

// Turns a window's table of rows into live Qt widgets. BuildControls walks the rows, has
// MakeWidget create the widget for each row's kind (labels go through MakeLabel), applies the
// settings that do not depend on the kind, and finally chains the tab stops. The parent owns what
// is created, while the returned BuiltControls holds plain pointers by row index. PlaceWindow sets
// up the window itself and does not touch its controls.
QLabel* MakeLabel(const ControlRow& row, QWidget* parent)
{
    auto* label = new QLabel(Translated(row.caption), parent);
    // A label may show the user's text (a disc's title): "<b>" is no markup.
    label->setTextFormat(Qt::PlainText);
    // Wrapped wins over RightAligned: a row with both flags is set from the top left, because
    // RightAligned is read only in the other branch.
    if (row.has(Wrapped)) {
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setWordWrap(true);
    } else {
        label->setAlignment((row.has(RightAligned) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    if (row.has(Framed))
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
    return label;
}

// Gives nullptr for NoVisiblePart, which the caller has to check. The switch has no default, so a
// compiler that warns about unhandled enumerators can point out a new kind without a case.
QWidget* MakeWidget(const ControlRow& row, QWidget* parent)
{
    switch (row.kind) {
    case ControlKind::Label:
        return MakeLabel(row, parent);
    case ControlKind::Button: {
        auto* button = new QPushButton(Translated(row.caption), parent);
        // Inside a QDialog a push button is auto-default, and Enter would then press it while it
        // has the focus.
        button->setAutoDefault(false);
        return button;
    }
    case ControlKind::TextBox: {
        // The caption is the field's initial content here, so it is taken as it stands instead of
        // being translated.
        auto* box = new QLineEdit(QString::fromUtf8(row.caption), parent);
        // A field holds whatever its file holds: the toolkit's own limit
        // (32,767 characters) would cut a longer text as it is shown, and
        // the cut text would then be saved.
        box->setMaxLength(std::numeric_limits<int>::max());
        // Files dropped on a field go to the window.
        box->setAcceptDrops(false);
        return box;
    }
    case ControlKind::MultiLineText: {
        auto* text = new QPlainTextEdit(QString::fromUtf8(row.caption), parent);
        text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        // Otherwise Tab would be typed into the text and the tab order would get stuck here.
        text->setTabChangesFocus(true);
        return text;
    }
    case ControlKind::DropDownList: {
        auto* list = new QComboBox(parent);
        list->setEditable(false);
        list->setAcceptDrops(false);
        return list;
    }
    case ControlKind::CheckBox:
        return new QCheckBox(Translated(row.caption), parent);
    case ControlKind::Panel: {
        auto* panel = new QFrame(parent);
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        panel->setLineWidth(2);
        panel->setAutoFillBackground(true);
        return panel;
    }
    case ControlKind::MultimediaControl:
        return new QWidget(parent);
    case ControlKind::NoVisiblePart:
        break;
    }
    return nullptr;
}

} // namespace

void PlaceWindow(QWidget* window, const WindowRow& row)
{
    window->setObjectName(QString::fromUtf8(row.name));
    window->setWindowTitle(Translated(row.caption));
    // The geometry has to be set before the size is fixed, since the next line freezes whatever
    // size the window has by then: a width of 4800 twips becomes 320 pixels.
    PlaceClientArea(window, TwipsRect(row.left, row.top, row.width, row.height));
    window->setFixedSize(window->size());
}

BuiltControls BuildControls(QWidget* parent, std::span<const ControlRow> rows)
{
    // Filled with nullptr up front, so a row that gets no widget keeps its slot and later indexes
    // still match the table.
    std::vector<QWidget*> widgets(rows.size(), nullptr);
    std::vector<std::pair<int, QWidget*>> tabStops;
    // Each widget made covers those made before it: from the last row up,
    // the first row ends in front.
    for (std::size_t i = rows.size(); i-- > 0;) {
        const ControlRow& row = rows[i];
        QWidget* widget = MakeWidget(row, parent);
        if (!widget)
            continue;
        widgets[i] = widget;
        widget->setObjectName(QString::fromUtf8(row.name));
        widget->setGeometry(TwipsRect(row.left, row.top, row.width, row.height));
        // A row with zero points keeps the inherited font, even if it names a face or asks for
        // bold.
        if (row.font.points > 0)
            widget->setFont(LayoutFont(row.font.face, row.font.points, row.font.bold));
        if (row.colour.isValid()) {
            QPalette palette = widget->palette();
            palette.setColor(QPalette::WindowText, row.colour);
            widget->setPalette(palette);
        }
        widget->setEnabled(!row.has(Disabled));
        if (row.tabIndex != NoTabIndex && !row.has(NoTabStop))
            tabStops.emplace_back(row.tabIndex, widget);
        else
            widget->setFocusPolicy(Qt::NoFocus);
        widget->setVisible(!row.has(Hidden));
    }
    // Tab indexes 2, 0, 1 in rows 0 to 2 are collected from the last row up and sorted into rows
    // 1, 2, 0. Rows sharing an index stay in collected order, so the later row comes first.
    std::ranges::stable_sort(tabStops, {}, &std::pair<int, QWidget*>::first);
    for (std::size_t i = 1; i < tabStops.size(); ++i)
        QWidget::setTabOrder(tabStops[i - 1].second, tabStops[i].second);
    return BuiltControls(std::move(widgets));
}

} // namespace rivo
