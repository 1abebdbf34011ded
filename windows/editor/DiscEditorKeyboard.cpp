// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The editor from the keyboard: Return presses the focused button, and from
// anywhere else "Update and Exit", as a default button does; Esc is "Exit
// w/o Update" and, like closing the window, asks first when the entry was
// changed; each button and field label has an Alt+letter key (the captions
// only gain the underline); Ctrl+Tab in Command moves into tip 5 beside it,
// and the editor takes the keyboard back when the about display ends.

#include "DiscEditor.h"

#include "DiscEditorLayout.h"
#include "windows/AccessibleRoles.h"
#include "windows/Program.h"
#include "windows/tips/TipPrompt.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

namespace rivo {

namespace {

struct AccessKey {
    const char* control;
    char letter;   // the first of it in the caption is underlined
};

// None of them is a menu's (Alt+E for Edit, Alt+H for Help).
constexpr AccessKey AccessKeys[] = {
    {"Label2", 'l'},     // Disk C_lass:
    {"Label3", 'd'},     // _Description:
    {"Label4", 'm'},     // Co_mmand: / C_md Opts:
    {"Label5", 'r'},     // Di_rectory:
    {"Label7", 'a'},     // _Alt Command:
    {"Command1", 'f'},   // _Find (Command)
    {"Command2", 'i'},   // F_ind (Directory)
    {"Command7", 'n'},   // Fi_nd (Alt Command)
    {"Command3", 'u'},   // _Update and Exit
    {"Command4", 'x'},   // E_xit w/o Update
};

// Each belongs to a label or a button of the layout.
[[nodiscard]] constexpr bool NamesLayoutControls()
{
    for (const AccessKey& key : AccessKeys)
        if (!HasRow(DiscEditorControlRows, key.control, ControlKind::Label) && !HasRow(DiscEditorControlRows, key.control, ControlKind::Button))
            return false;
    return true;
}
static_assert(NamesLayoutControls(), "every access key belongs to a label or button of DiscEditorLayout.h");

// The caption with its key's letter marked, as Qt underlines it.
QString WithAccessKey(const QString& caption, char letter)
{
    if (caption.contains(QLatin1Char('&')))
        return caption;
    const qsizetype at = caption.indexOf(QLatin1Char(letter), 0, Qt::CaseInsensitive);
    if (at < 0)
        return caption;
    QString marked = caption;
    marked.insert(at, QLatin1Char('&'));
    return marked;
}

bool IsReturn(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers held = event.modifiers() & ~Qt::KeypadModifier;
    return (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) && held == Qt::NoModifier;
}

} // namespace

void DiscEditor::setUpKeyboard()
{
    // Return presses the button that has the focus.
    for (QPushButton* button : client_->findChildren<QPushButton*>())
        button->setAutoDefault(true);
    auto* tipKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), commandField_);
    tipKey->setObjectName("CommandTipShortcut");
    tipKey->setContext(Qt::WidgetShortcut);
    connect(tipKey, &QShortcut::activated, this, &DiscEditor::enterCommandTip);
    // A screen reader goes through the controls as Tab does.
    ReadChildrenInTabOrder(client_);
}

void DiscEditor::markAccessKeys()
{
    for (const AccessKey& key : AccessKeys) {
        QWidget* control = controls_.at(RowIndexOf(DiscEditorControlRows, key.control));
        if (auto* label = qobject_cast<QLabel*>(control))
            label->setText(WithAccessKey(label->text(), key.letter));
        else if (auto* button = qobject_cast<QAbstractButton*>(control))
            button->setText(WithAccessKey(button->text(), key.letter));
    }
}

void DiscEditor::keyPressEvent(QKeyEvent* event)
{
    // Keys that no control took: a focused button took its own Return.
    if (IsReturn(*event) && updateButton_->isEnabled()) {
        updateButton_->click();
        return;
    }
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        leaveAskingFirst();
        return;
    }
    QWidget::keyPressEvent(event);
}

void DiscEditor::rememberShownRecord()
{
    shownRecord_ = windowRecord();
}

void DiscEditor::keepChangesOfShownRecord()
{
    if (windowRecord() != shownRecord_)
        storedChanges_ = true;
}

bool DiscEditor::entryChanged() const
{
    return storedChanges_ || windowRecord() != shownRecord_;
}

bool DiscEditor::mayLeaveWithoutUpdate()
{
    if (!entryChanged())
        return true;
    const int reply = program_.services.dialogs->messageBox(
        "The changes have not been saved. Leave without saving them?",
        Dialogs::QuestionYesNo | Dialogs::NoByDefault, "Exit w/o Update");
    return reply == Dialogs::Yes;
}

void DiscEditor::leaveAskingFirst()
{
    if (mayLeaveWithoutUpdate())
        exitWithoutUpdate();
}

void DiscEditor::enterCommandTip()
{
    if (TipVisible || TipPending)
        program_.tips.enterHint();
}

void DiscEditor::comeBackFromAbout()
{
    QWidget* field = focusBeforeAbout_;
    focusBeforeAbout_ = nullptr;
    if (field)
        field->setFocus();
    // Without a window manager nothing makes a window active that is shown
    // again; the field the user was in (Command brings back its tip) only
    // hears of the focus once the editor is active.
    raise();
    activateWindow();
}

} // namespace rivo
