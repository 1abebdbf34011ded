// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The tips window ORTTIP shows one numbered tip in a borderless strip near
// the lower left of the screen. It is a hint beside the editor (no buttons,
// the editor keeps the focus), the program's OK / Cancel / Retry question
// box (waited for), and the place where the tips themselves are written
// (authoring). Tips creates it on the first request that
// shows it, fills it and picks its buttons each time it is shown, hears the
// clicks on its buttons and check box, and hides it to answer; a hide runs
// the deactivation there (buttons hidden again, check box back), and a close
// asked for by the desktop is answered like the way out of the current mode.
// This class only builds the controls from the layout table and reports.
#include "TipsWindow.h"

#include "TipsWindowLayout.h"

#include "windows/AccessibleRoles.h"
#include "windows/ControlBuilder.h"
#include "windows/LayoutUnits.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QHideEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include <iterator>
#include <type_traits>

namespace rivo {

namespace {

const QColor ButtonFace(192, 192, 192);

} // namespace

TipsWindow::TipsWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    PlaceWindow(this, TipsWindowLayout());

    QPalette grey = palette();
    grey.setColor(QPalette::Window, ButtonFace);
    grey.setColor(QPalette::Button, ButtonFace);
    setPalette(grey);
    setAutoFillBackground(true);

    using K = ControlKind;
    static constexpr auto TipText = RowNamed<K::MultiLineText>(TipsWindowControlRows, "Text1");
    static constexpr auto TurnOff = RowNamed<K::CheckBox>(TipsWindowControlRows, "Check3D1");
    static constexpr RowOf<K::Button> Buttons[] = {
        RowNamed<K::Button>(TipsWindowControlRows, "Command3D1"),
        RowNamed<K::Button>(TipsWindowControlRows, "Command3D2"),
        RowNamed<K::Button>(TipsWindowControlRows, "Command3D3"),
        RowNamed<K::Button>(TipsWindowControlRows, "Command3D4"),
    };
    static_assert(std::size(Buttons) == std::extent_v<decltype(buttons_)>);
    static constexpr auto Panel = RowNamed<K::Panel>(TipsWindowControlRows, "Panel3D1");
    const BuiltControls controls = BuildControls(this, TipsWindowControlRows);
    tipText_ = controls[TipText];
    tipText_->setAccessibleName(QCoreApplication::translate("Rivo", "Tip"));
    turnOffBox_ = controls[TurnOff];
    for (std::size_t i = 0; i < std::size(Buttons); ++i)
        buttons_[i] = controls[Buttons[i]];
    panel_ = controls[Panel];
    ReadChildrenInTabOrder(this);
}

QPushButton* TipsWindow::button(int number) const
{
    return number >= 1 && number <= 4 ? buttons_[number - 1] : nullptr;
}

void TipsWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        emit hidden();
}

void TipsWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
    emit closeRequested();
}

void TipsWindow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit defaultKeyPressed();
        break;
    case Qt::Key_Escape:
        emit escapePressed();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

} // namespace rivo
