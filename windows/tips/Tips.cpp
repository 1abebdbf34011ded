// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// ShowTip and the life of the tips window: the window is created by the
// first request that shows it (reading RIVO.TIP), each showing runs the
// activation (the buttons and captions of the mode's row in TipModes, the
// text), each hide the deactivation, and destroying it writes RIVO.TIP back.
// What a mode shows and does is its row: the window's events only look up
// what the row says.
#include "Tips.h"

#include "HintPlacement.h"
#include "TipsWindow.h"

#include "core/LegacyText.h"
#include "core/TipHelpKey.h"
#include "core/TipsStore.h"
#include "core/services/Services.h"
#include "windows/FailureReport.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

namespace rivo {

namespace {

// Tip texts are bytes; text written by Rivo is UTF-8, a file written
// elsewhere may be in the 8-bit Windows code page, shown as such rather than
// as replacement marks.
QString DisplayText(const std::string& bytes)
{
    QString text = QString::fromStdString(DecodeText(bytes));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

// A typed text as the file keeps it: locale bytes, CR LF line breaks.
std::string StoredText(const QString& typed)
{
    QString text = typed;
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    const QByteArray bytes = text.toLocal8Bit();
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// What one of the four buttons (Command3D1 to Command3D4) is for in a mode.
enum class TipButton {
    None,       // not shown; as a way out: the window only hides
    Retry,      // answers Retry
    Ok,         // answers OK
    Cancel,     // answers Cancel
    MoreInfo,   // opens the tip's help topic; shown only for a tip that has one
    Prior,      // keeps the tip, shows the one before
    Number,     // shows the tip's number; keeps the tip and answers OK
    Next,       // keeps the tip, shows the next one (past the last, offers a new one)
    HelpKey,    // shows "Help:" and the tip's key; asks for a new key
};

// Everything in which the modes differ, one row each.
struct TipModeRow {
    TipMode mode;
    std::array<TipButton, 4> buttons;   // Command3D1 to Command3D4
    int defaultButton;                  // the one Return presses; 0: Return does nothing
    TipButton wayOut;                   // closing the window or Esc, as a message box is left
    bool asks;                          // modal, waits for an answer; else beside its caller, which keeps the focus
    bool authoring;                     // the text is typed into; the box says whether the tip can be turned off
};

using B = TipButton;

constexpr TipModeRow TipModes[] = {
    // mode                  buttons                                          default  way out     asks   authoring
    {TipMode::Hint,        {B::None,  B::None,   B::None,   B::MoreInfo},   0,       B::None,    false, false},
    {TipMode::OkOnly,      {B::None,  B::Ok,     B::None,   B::MoreInfo},   2,       B::Ok,      true,  false},
    {TipMode::OkCancel,    {B::None,  B::Ok,     B::Cancel, B::MoreInfo},   2,       B::Cancel,  true,  false},
    {TipMode::RetryCancel, {B::Retry, B::None,   B::Cancel, B::MoreInfo},   1,       B::Cancel,  true,  false},
    {TipMode::Authoring,   {B::Prior, B::Number, B::Next,   B::HelpKey},    0,       B::Number,  true,  true},
};

constexpr const TipModeRow* FindRow(TipMode mode)
{
    for (const TipModeRow& row : TipModes)
        if (row.mode == mode)
            return &row;
    return nullptr;
}

template <TipMode Mode>
[[nodiscard]] const TipModeRow& RowFound()
{
    constexpr const TipModeRow* row = FindRow(Mode);
    static_assert(row != nullptr, "a tip mode has no row in TipModes");
    return *row;
}

// A mode's row. A mode left out of this switch does not compile, in any
// build, and neither does a case whose mode has no row; a number that names
// no mode (a caller's mistake) is shown as OK only.
#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wswitch"
[[nodiscard]] const TipModeRow& RowOf(TipMode mode)
{
    switch (mode) {
    case TipMode::Hint:        return RowFound<TipMode::Hint>();
    case TipMode::OkOnly:      return RowFound<TipMode::OkOnly>();
    case TipMode::OkCancel:    return RowFound<TipMode::OkCancel>();
    case TipMode::RetryCancel: return RowFound<TipMode::RetryCancel>();
    case TipMode::Authoring:   return RowFound<TipMode::Authoring>();
    }
    return RowFound<TipMode::OkOnly>();
}
#pragma GCC diagnostic pop

// A button's caption for what it is for; the number and the help key are
// the tip's own. A button not shown keeps the caption the layout gives it.
[[nodiscard]] QString FixedCaption(TipButton use, int slot)
{
    static const char* const LayoutCaptions[4] = {"Retry", "OK", "Cancel", "More Info"};
    switch (use) {
    case B::Retry: return QCoreApplication::translate("Rivo", "Retry");
    case B::Ok: return QCoreApplication::translate("Rivo", "OK");
    case B::Cancel: return QCoreApplication::translate("Rivo", "Cancel");
    case B::MoreInfo: return QCoreApplication::translate("Rivo", "More Info");
    case B::Prior: return QCoreApplication::translate("Rivo", "Prior");
    case B::Next: return QCoreApplication::translate("Rivo", "Next");
    case B::None:
    case B::Number:
    case B::HelpKey: break;
    }
    return QString::fromLatin1(LayoutCaptions[slot]);
}

} // namespace

// A QObject only so that the window's signals reach its handlers directly.
struct Tips::Impl : QObject {
    Impl(Services& systemServices, std::string shippedTips) : services(systemServices), store(std::move(shippedTips)) {}

    Services& services;
    TipsStore store;
    TipTable& table = store.table();
    int TipNumber = 0;
    const TipModeRow* row = &RowOf(TipMode::Hint);
    int TipResult = 0;
    QPointer<QWidget> TipCaller;

    QPointer<TipsWindow> window;
    // What Text1 held once filled, to tell a text the author changed from one
    // merely shown (which keeps its bytes as read).
    QString shownText;
    std::string shownBytes;

    int showTip(int tip, TipMode requested);
    void createWindow();
    void saveFile();
    bool activate();
    void deactivate();
    void focusCaller();
    bool enterHint();
    void acceptFocus(bool accept);
    void onEscape();

    void press(TipButton use);
    void onButton(int slot) { press(row->buttons[static_cast<std::size_t>(slot - 1)]); }
    void onCheck(bool checked);
    void onCloseRequested();
    void onDefaultKey();
    void answer(int result);

    // Authoring.
    bool keepShownTip();
    void showPrior();
    void showNext();
    void showTipText(int n);
    void fillText(const std::string& bytes);
    void setCaptions();
    void askHelpKey();

    QPushButton* button(int number) const { return window->button(number); }
    // The button that is for `use` in this mode, or nullptr.
    QPushButton* buttonFor(TipButton use) const
    {
        for (int slot = 1; slot <= 4; ++slot)
            if (row->buttons[static_cast<std::size_t>(slot - 1)] == use)
                return button(slot);
        return nullptr;
    }
};

int Tips::Impl::showTip(int tip, TipMode requested)
{
    if (!(IsShown(table.enabled(tip)) || table.declaredCount() < 1))
        return Ok;
    row = &RowOf(requested);
    TipNumber = tip;
    if (!window)
        createWindow();
    // A new request replaces the one on screen (the hint beside the editor).
    if (window->isVisible())
        window->hide();
    if (!activate())
        return TipResult;

    window->setWindowModality(row->asks ? Qt::ApplicationModal : Qt::NonModal);
    // A hint must not take the focus from the field it accompanies, or the
    // editor would hide it again at once.
    window->setAttribute(Qt::WA_ShowWithoutActivating, !row->asks);
    window->setWindowFlag(Qt::WindowDoesNotAcceptFocus, !row->asks);
    // A hint belongs to the window it accompanies, which stays on top too:
    // the window manager keeps it above that window, even when clicked.
    window->winId();
    QWidget* owner = !row->asks && TipCaller ? TipCaller->window() : nullptr;
    window->windowHandle()->setTransientParent(owner && owner != window ? owner->windowHandle() : nullptr);
    PlaceTipWindow(window, owner != window ? owner : nullptr);
    window->show();
    if (!row->asks) {
        focusCaller();
        return TipResult;
    }
    window->activateWindow();
    // As a message box opens: Return presses the default button, whichever
    // control had the keyboard when the window was last hidden.
    if (row->defaultButton != 0)
        button(row->defaultButton)->setFocus(Qt::ActiveWindowFocusReason);
    QEventLoop loop;
    QObject::connect(window, &TipsWindow::hidden, &loop, &QEventLoop::quit);
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    if (window->isVisible())
        loop.exec();
    return TipResult;
}

void Tips::Impl::createWindow()
{
    window = new TipsWindow;
    TipsWindow* w = window;
    // What a button does is what the mode's row says it is for.
    for (int slot = 1; slot <= 4; ++slot)
        QObject::connect(w->button(slot), &QPushButton::clicked, this, [this, slot] { onButton(slot); });
    QObject::connect(w->turnOffBox(), &QCheckBox::clicked, this, &Impl::onCheck);
    QObject::connect(w, &TipsWindow::hidden, this, &Impl::deactivate);
    QObject::connect(w, &TipsWindow::closeRequested, this, &Impl::onCloseRequested);
    QObject::connect(w, &TipsWindow::defaultKeyPressed, this, &Impl::onDefaultKey);
    QObject::connect(w, &TipsWindow::escapePressed, this, &Impl::onEscape);
    store.load(*services.dataFiles);
}

void Tips::Impl::saveFile()
{
    const TipsStore::SaveResult saved = store.save(*services.dataFiles);
    if (!saved.ok())
        ReportFailure(*services.dialogs, saved.error);
    else if (!saved.notice.empty())
        ReportFailure(*services.dialogs, saved.notice);
}

bool Tips::Impl::activate()
{
    if (table.enabled(TipNumber) == TipState::Off) {
        TipResult = Ok;
        window->hide();
        return false;
    }
    TipResult = 0;
    QCheckBox* check = window->turnOffBox();
    const bool authoring = row->authoring;
    if (authoring) {
        // Authoring shows the tip as every later step does: the box checked
        // for a tip that cannot be turned off, and always there to change.
        showTipText(TipNumber);
        check->setText(QCoreApplication::translate("Rivo", "Can't be turned off"));
    } else {
        check->setText(QCoreApplication::translate("Rivo", "Don't show this info again"));
        if (table.enabled(TipNumber) == TipState::AlwaysOn)
            check->hide();
        fillText(table.text(TipNumber));
        check->setChecked(false);
    }
    setCaptions();
    // Only the author types into the text; elsewhere it shows no caret and
    // leaves Return and Esc to the window.
    QPlainTextEdit* text = window->tipText();
    text->setReadOnly(!authoring);
    text->setFocusPolicy(authoring ? Qt::StrongFocus : Qt::NoFocus);
    text->setTextInteractionFlags(authoring ? Qt::TextEditorInteraction : Qt::TextSelectableByMouse);
    for (int slot = 1; slot <= 4; ++slot) {
        const TipButton use = row->buttons[static_cast<std::size_t>(slot - 1)];
        button(slot)->setVisible(use == B::MoreInfo ? table.info(TipNumber).value() > 0 : use != B::None);
    }
    return true;
}

void Tips::Impl::deactivate()
{
    acceptFocus(false);
    for (int n = 1; n <= 4; ++n)
        button(n)->hide();
    window->turnOffBox()->show();
}

void Tips::Impl::focusCaller()
{
    if (!TipCaller)
        return;
    QWidget* top = TipCaller->window();
    top->activateWindow();
    if (TipCaller != top || !top->focusWidget())
        TipCaller->setFocus(Qt::OtherFocusReason);
}

bool Tips::Impl::enterHint()
{
    if (!window || !window->isVisible() || row->asks)
        return false;
    // The first control of the hint: More Info, else the check box.
    QWidget* first = button(4)->isVisible() ? static_cast<QWidget*>(button(4)) : window->turnOffBox();
    if (!first->isVisible())
        return false;
    acceptFocus(true);
    window->activateWindow();
    window->raise();
    first->setFocus(Qt::TabFocusReason);
    return true;
}

void Tips::Impl::acceptFocus(bool accept)
{
    // A hint is shown refusing the focus; only the keyboard's way into it
    // lets it take the focus, for as long as it is shown.
    if (QWindow* handle = window->windowHandle())
        handle->setFlag(Qt::WindowDoesNotAcceptFocus, !accept && window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
}

void Tips::Impl::onEscape()
{
    // Esc in a hint goes back to the field it accompanies; elsewhere it
    // leaves like closing a message box: Cancel where there is one, else OK.
    if (!row->asks) {
        acceptFocus(false);
        focusCaller();
        return;
    }
    onCloseRequested();
}

void Tips::Impl::answer(int result)
{
    TipResult = result;
    window->hide();
}

void Tips::Impl::press(TipButton use)
{
    switch (use) {
    case B::None:
        window->hide();
        break;
    case B::Retry:
        answer(Retry);
        break;
    case B::Ok:
        answer(Ok);
        break;
    case B::Cancel:
        answer(Cancel);
        break;
    case B::MoreInfo:
        services.help->showTopic(table.info(TipNumber).value());
        break;
    case B::Prior:
        showPrior();
        break;
    case B::Number:
        if (keepShownTip())
            answer(Ok);
        break;
    case B::Next:
        showNext();
        break;
    case B::HelpKey:
        askHelpKey();
        break;
    }
}

void Tips::Impl::showPrior()
{
    if (!keepShownTip())
        return;
    if (TipNumber > 1)
        --TipNumber;
    showTipText(TipNumber);
    setCaptions();
}

void Tips::Impl::showNext()
{
    if (!keepShownTip())
        return;
    // A file may hold more tips than an author could have added by hand.
    const int last = std::max(TipTable::AuthoringLimit, table.TipCount);
    const bool moved = TipNumber < last;
    if (moved)
        ++TipNumber;
    setCaptions();
    if (moved && TipNumber > table.declaredCount()) {
        const int reply = services.dialogs->messageBox("Add a new tip?", Dialogs::QuestionYesNo, "New Tip?");
        if (reply == Dialogs::Yes) {
            table.setInfo(1, TipKey::number(TipNumber));
            table.setInfo(TipNumber, TipKey::number(0));
            fillText("New tip.");
            window->turnOffBox()->setChecked(false);
            table.TipCount = std::max(table.TipCount, TipNumber);
            setCaptions();
        } else {
            --TipNumber;
            setCaptions();
        }
        return;
    }
    showTipText(TipNumber);
}

void Tips::Impl::onCheck(bool checked)
{
    if (table.enabled(TipNumber) != TipState::AlwaysOn)
        table.setEnabled(TipNumber, checked ? TipState::Off : TipState::On);
}

void Tips::Impl::onDefaultKey()
{
    if (row->authoring)
        return;
    // As in a message box: the button the user moved to with Tab (in a hint
    // too, once the keyboard went into it), else the default one, which holds
    // the focus when a question opens.
    auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
    if (focused && focused->window() == window && focused->isVisible()) {
        focused->click();
        return;
    }
    if (row->defaultButton != 0)
        button(row->defaultButton)->click();
}

void Tips::Impl::onCloseRequested()
{
    // Like closing a message box: the answer that leaves without a choice.
    press(row->wayOut);
}

bool Tips::Impl::keepShownTip()
{
    const QString typed = window->tipText()->toPlainText();
    std::string bytes = shownBytes;
    if (typed != shownText) {
        bytes = StoredText(typed);
        if (!TipTextStorable(bytes)) {
            services.dialogs->reportError("Tip " + std::to_string(TipNumber) +
                                          " cannot hold a double quote (\"): RIVO.TIP has no way to store one. "
                                          "Use single quotes (') instead; the text stays in the box.");
            return false;
        }
    }
    table.setText(TipNumber, std::move(bytes));
    table.setEnabled(TipNumber, window->turnOffBox()->isChecked() ? TipState::AlwaysOn : TipState::On);
    // A tip kept past the records read is written out too.
    table.TipCount = std::max(table.TipCount, TipNumber);
    return true;
}

void Tips::Impl::fillText(const std::string& bytes)
{
    shownBytes = bytes;
    window->tipText()->setPlainText(DisplayText(bytes));
    // As the box gives it back: it turns no-break spaces into blanks and a
    // lone CR into a line break, which is no edit of the author's.
    shownText = window->tipText()->toPlainText();
    // A screen reader says the tip with the window, as a question box's text.
    window->setAccessibleDescription(shownText);
}

void Tips::Impl::showTipText(int n)
{
    fillText(table.text(n));
    const TipState enabled = table.enabled(n);
    window->turnOffBox()->setChecked(enabled == TipState::AlwaysOn || enabled == TipState::Off);
}

void Tips::Impl::setCaptions()
{
    for (int slot = 1; slot <= 4; ++slot)
        button(slot)->setText(FixedCaption(row->buttons[static_cast<std::size_t>(slot - 1)], slot - 1));
    if (QPushButton* number = buttonFor(B::Number))
        number->setText(QString::number(TipNumber));
    if (QPushButton* key = buttonFor(B::HelpKey))
        key->setText(QString::fromStdString("Help:" + table.info(TipNumber).text));
}

void Tips::Impl::askHelpKey()
{
    const TypedHelpKey typed =
        ReadTypedHelpKey(services.dialogs->inputBox("What is the Help Key?", "", ""), TipNumber, table.info(TipNumber));
    if (!typed.ok()) {
        services.dialogs->reportError(typed.error);
        return;
    }
    // Nothing typed, or the box cancelled: the key stays.
    if (!typed.key)
        return;
    table.setInfo(TipNumber, *typed.key);
    const int key = typed.key->value();
    buttonFor(B::HelpKey)->setText(QString::fromStdString("Help:" + std::string(key >= 0 ? " " : "") + std::to_string(key)));
}

Tips::Tips(Services& services, std::string shippedTipsBytes)
    : impl_(std::make_unique<Impl>(services, std::move(shippedTipsBytes)))
{
}

Tips::~Tips()
{
    delete impl_->window;
}

int Tips::ShowTip(int tipNumber, TipMode mode)
{
    return impl_->showTip(tipNumber, mode);
}

void Tips::setCaller(QWidget* caller)
{
    impl_->TipCaller = caller;
}

void Tips::hideWindow()
{
    if (impl_->window && impl_->window->isVisible())
        impl_->window->hide();
}

bool Tips::enterHint()
{
    return impl_->enterHint();
}

void Tips::destroyWindow()
{
    if (!impl_->window)
        return;
    TipsWindow* window = impl_->window;
    window->hide();
    impl_->window = nullptr;
    // Later, in case the request is made from inside one of its own events.
    window->deleteLater();
    impl_->saveFile();
}

QWidget* Tips::window() const
{
    return impl_->window;
}

} // namespace rivo
