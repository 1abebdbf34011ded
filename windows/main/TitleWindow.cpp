// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window RIVO is a borderless picture with the product name, the
// version, the disc's title (Label1) and the edit label (Label5). It is
// shown by the start-up sequence, whose pauses let its events through: a
// modifier key held alone sets ShiftDown, CtrlDown or AltDown and marks the
// edit label, and a click on the label counts as Ctrl. Later the editor's
// about command shows it again with AboutMode set; its activation then puts
// the free memory into the title line and "OK" on the label, and the click
// on the label hides it, brings the editor back and ends the program when
// Shift had been pressed. The layout lives in TitleWindowLayout; this file builds
// the controls from it and reacts to the events.
#include "TitleWindow.h"

#include "core/LegacyText.h"

#include "TitleWindowLayout.h"

#include "data/ShippedData.h"
#include "core/services/Services.h"
#include "windows/AccessibleRoles.h"
#include "windows/ControlBuilder.h"
#include "windows/LayoutUnits.h"
#include "windows/Program.h"
#include "windows/ShippedPicture.h"
#include "windows/tips/TipPrompt.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>
#include <QTimer>

#include <string>

namespace rivo {

namespace {

void SetTextColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

// Shift 1, Ctrl 2, Alt 4. A modifier key's own press may or may not carry
// its modifier, depending on the window system, so the key counts too.
int ShiftState(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers held = event.modifiers();
    const int key = event.key();
    int state = 0;
    if ((held & Qt::ShiftModifier) || key == Qt::Key_Shift)
        state |= ModifierState::Shift;
    if ((held & Qt::ControlModifier) || key == Qt::Key_Control)
        state |= ModifierState::Ctrl;
    if ((held & Qt::AltModifier) || key == Qt::Key_Alt)
        state |= ModifierState::Alt;
    return state;
}

} // namespace

TitleWindow::TitleWindow(Program& program, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), program_(program)
{
    PlaceWindow(this, TitleWindowLayout());
    // The program's windows share the application's icon; the picture is
    // read again only where none is set.
    if (QApplication::windowIcon().isNull())
        setWindowIcon(QIcon(ShippedPicture("rivo.png", "png")));
    setFocusPolicy(Qt::StrongFocus);
    picture_ = ShippedPicture(TitlePicture, TitlePictureFormat);
    buildControls();
}

void TitleWindow::buildControls()
{
    static constexpr auto Title = RowNamed<ControlKind::Label>(TitleWindowControlRows, "Label1");
    static constexpr auto Edit = RowNamed<ControlKind::Label>(TitleWindowControlRows, "Label5");
    const BuiltControls controls = BuildControls(this, TitleWindowControlRows);
    titleLabel_ = controls[Title];
    editLabel_ = controls[Edit];
    editLabel_->installEventFilter(this);
    // Read as a button, it takes the focus as one: Return or Space presses it.
    // The window keeps the focus when shown (the keys held at start are its
    // own), and Tab goes to the label.
    editLabel_->setFocusPolicy(Qt::StrongFocus);
    ReadAsButton(editLabel_);
    setFocus(Qt::OtherFocusReason);
    nameEditLabel();
}

void TitleWindow::nameEditLabel()
{
    // What a press does, for a screen reader; the label shows a word only.
    const SharedState& state = program_.state;
    if (state.AboutMode)
        editLabel_->setAccessibleName(QCoreApplication::translate("Rivo", "OK, back to the editor"));
    else if (state.ShiftDown)
        editLabel_->setAccessibleName(QCoreApplication::translate("Rivo", "OK, end Rivo"));
    else
        editLabel_->setAccessibleName(QCoreApplication::translate("Rivo", "Click To Edit Disk"));
}

void TitleWindow::showTitle(const std::string& title)
{
    titleLabel_->setText(QString::fromStdString(DecodeText(title)));
}

void TitleWindow::showEnlarged(const QString& text)
{
    QFont font = editLabel_->font();
    font.setPixelSize(PointsToPixels(EnlargedLabelPoints));
    editLabel_->setFont(font);
    // In the middle of its box, which it nearly fills: a margin all round.
    editLabel_->setAlignment(Qt::AlignCenter);
    editLabel_->setText(text);
    nameEditLabel();
}

void TitleWindow::makeEditLabelWhite()
{
    SetTextColour(editLabel_, QColor(255, 255, 255));
}

void TitleWindow::keyDown(int shiftState)
{
    SharedState& state = program_.state;
    switch (shiftState) {
    case ModifierState::Shift:
        if (state.ShiftDown)
            return;
        state.ShiftDown = true;
        showEnlarged(QCoreApplication::translate("Rivo", "OK"));
        break;
    case ModifierState::Ctrl:
        if (state.CtrlDown)
            return;
        state.CtrlDown = true;
        makeEditLabelWhite();
        break;
    case ModifierState::Alt:
        if (state.AltDown)
            return;
        state.AltDown = true;
        showEnlarged(QCoreApplication::translate("Rivo", "ALT"));
        break;
    default:
        return;
    }
    QCoreApplication::processEvents();
}

void TitleWindow::activated()
{
    if (!program_.state.AboutMode)
        return;
    showEnlarged(QCoreApplication::translate("Rivo", "OK"));
    if (!aboutShown_) {
        SavedCaption = titleLabel_->text();
        aboutShown_ = true;
    }
    const std::int64_t freeBytes = program_.services.freeMemory->freeBytes().value_or(0);
    constexpr std::int64_t Megabyte = 1024 * 1024;
    titleLabel_->setText(QCoreApplication::translate("Rivo", "Memory: %1 MB free").arg(freeBytes > 0 ? freeBytes / Megabyte : 0));
}

void TitleWindow::editLabelClicked()
{
    SharedState& state = program_.state;
    if (state.AboutMode) {
        hide();
        if (program_.editorWindow)
            program_.editorWindow->show();
        state.AboutMode = false;
        aboutShown_ = false;
        titleLabel_->setText(SavedCaption);
        nameEditLabel();
    }
    if (state.ShiftDown) {
        ended_ = true;
        // Like every other ending: the tips window goes first, so a "Don't
        // show this info again" ticked in this run is written.
        program_.tips.destroyWindow();
        if (program_.endProgram)
            program_.endProgram();
        return;
    }
    state.CtrlDown = true;
    makeEditLabelWhite();
    QCoreApplication::processEvents();
}

bool TitleWindow::letEventsThrough()
{
    // A key held since before the window appeared was pressed before any
    // click that is waiting now, so it counts first.
    if (program_.services.modifiers)
        keyDown(program_.services.modifiers->current());
    if (isVisible() && !painted_) {
        constexpr int LongestWaitMs = 1000;
        QEventLoop loop;
        QTimer::singleShot(LongestWaitMs, &loop, &QEventLoop::quit);
        firstPaint_ = &loop;
        loop.exec();
        firstPaint_ = nullptr;
    }
    QCoreApplication::processEvents();
    return !ended_;
}

void TitleWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
    painted_ = true;
    if (firstPaint_)
        firstPaint_->quit();
}

void TitleWindow::keyPressEvent(QKeyEvent* event)
{
    // While the label says "OK" (the title kept by Shift, the about display)
    // Return, Esc and Space answer it as a click does.
    const int key = event->key();
    const bool answersOk = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape || key == Qt::Key_Space;
    if (answersOk && (program_.state.ShiftDown || program_.state.AboutMode) && !event->isAutoRepeat()) {
        editLabelClicked();
        return;
    }
    const bool presses = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    if (presses && editLabel_->hasFocus() && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && !event->isAutoRepeat()) {
        editLabelClicked();
        return;
    }
    keyDown(ShiftState(*event));
}

void TitleWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window system may or may not make a window active when it is
    // shown; the about display asks for it and reacts either way.
    if (program_.state.AboutMode && !event->spontaneous()) {
        activateWindow();
        raise();
        activated();
    }
}

void TitleWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        activated();
}

bool TitleWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == editLabel_ && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && editLabel_->rect().contains(mouse->position().toPoint())) {
            editLabelClicked();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace rivo
