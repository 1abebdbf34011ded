// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// ShowTip and the life of the tips window: the window is created by the
// first request that shows it (reading RIVO.TIP), each showing runs the
// activation (buttons and captions for the mode, the text), each hide the
// deactivation, and destroying it writes RIVO.TIP back.
#include "Tips.h"

#include "OrtTipWindow.h"

#include "core/LegacyText.h"
#include "core/TipHelpKey.h"
#include "core/TipsStore.h"
#include "platform/Services.h"
#include "windows/FailureReport.h"

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// Tip texts are bytes; text written by Rivo is UTF-8, older files may be in
// the 8-bit Windows code page, shown as such rather than as replacement marks.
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

} // namespace

// A QObject only so that the window's signals reach its handlers directly.
struct Tips::Impl : QObject {
    Impl(Services& systemServices, std::string shippedTips) : services(systemServices), store(std::move(shippedTips)) {}

    Services& services;
    TipsStore store;
    TipTable& table = store.table();
    int TipNumber = 0;
    TipMode mode = TipMode::Hint;
    int TipResult = 0;
    QPointer<QWidget> TipCaller;

    QPointer<OrtTipWindow> window;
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

    void onRetryOrPrior();
    void onOkOrNumber();
    void onCancelOrNext();
    void onMoreInfoOrKey();
    void onCheck(bool checked);
    void onCloseRequested();
    void onDefaultKey();
    void answer(int result);

    // Authoring.
    bool keepShownTip();
    void showTipText(int n);
    void fillText(const std::string& bytes);
    void setNumberCaptions();
    void askHelpKey();
    void setDefaultCaptions();

    QPushButton* button(int number) const { return window->button(number); }
};

int Tips::Impl::showTip(int tip, TipMode requested)
{
    if (!(IsShown(table.enabled(tip)) || table.declaredCount() < 1))
        return Ok;
    mode = requested;
    TipNumber = tip;
    if (!window)
        createWindow();
    // A new request replaces the one on screen (the hint beside the editor).
    if (window->isVisible())
        window->hide();
    if (!activate())
        return TipResult;

    window->setWindowModality(mode != TipMode::Hint ? Qt::ApplicationModal : Qt::NonModal);
    // A hint must not take the focus from the field it accompanies, or the
    // editor would hide it again at once.
    window->setAttribute(Qt::WA_ShowWithoutActivating, mode == TipMode::Hint);
    window->setWindowFlag(Qt::WindowDoesNotAcceptFocus, mode == TipMode::Hint);
    // A hint belongs to the window it accompanies, which stays on top too:
    // the window manager keeps it above that window, even when clicked.
    window->winId();
    QWidget* owner = mode == TipMode::Hint && TipCaller ? TipCaller->window() : nullptr;
    window->windowHandle()->setTransientParent(owner && owner != window ? owner->windowHandle() : nullptr);
    window->show();
    if (mode == TipMode::Hint) {
        focusCaller();
        return TipResult;
    }
    window->activateWindow();
    QEventLoop loop;
    QObject::connect(window, &OrtTipWindow::hidden, &loop, &QEventLoop::quit);
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    if (window->isVisible())
        loop.exec();
    return TipResult;
}

void Tips::Impl::createWindow()
{
    window = new OrtTipWindow;
    OrtTipWindow* w = window;
    QObject::connect(w->button(1), &QPushButton::clicked, this, &Impl::onRetryOrPrior);
    QObject::connect(w->button(2), &QPushButton::clicked, this, &Impl::onOkOrNumber);
    QObject::connect(w->button(3), &QPushButton::clicked, this, &Impl::onCancelOrNext);
    QObject::connect(w->button(4), &QPushButton::clicked, this, &Impl::onMoreInfoOrKey);
    QObject::connect(w->turnOffBox(), &QCheckBox::clicked, this, &Impl::onCheck);
    QObject::connect(w, &OrtTipWindow::hidden, this, &Impl::deactivate);
    QObject::connect(w, &OrtTipWindow::closeRequested, this, &Impl::onCloseRequested);
    QObject::connect(w, &OrtTipWindow::defaultKeyPressed, this, &Impl::onDefaultKey);
    // Esc leaves like closing a message box: Cancel where there is one, else OK.
    QObject::connect(w, &OrtTipWindow::escapePressed, this, &Impl::onCloseRequested);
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
    if (mode == TipMode::Authoring) {
        // Authoring shows the tip as every later step does: the box checked
        // for a tip that cannot be turned off, and always there to change.
        showTipText(TipNumber);
        check->setText(QStringLiteral("Can't be turned off"));
        button(1)->setText(QStringLiteral("Prior"));
        button(3)->setText(QStringLiteral("Next"));
        setNumberCaptions();
    } else {
        setDefaultCaptions();
        if (table.enabled(TipNumber) == TipState::AlwaysOn)
            check->hide();
        fillText(table.text(TipNumber));
        check->setChecked(false);
    }
    const bool authoring = mode == TipMode::Authoring;
    // Only the author types into the text; elsewhere it shows no caret and
    // leaves Return and Esc to the window.
    QPlainTextEdit* text = window->tipText();
    text->setReadOnly(!authoring);
    text->setFocusPolicy(authoring ? Qt::StrongFocus : Qt::NoFocus);
    text->setTextInteractionFlags(authoring ? Qt::TextEditorInteraction : Qt::TextSelectableByMouse);
    button(4)->setVisible(table.info(TipNumber).value() > 0 || authoring);
    button(2)->setVisible(mode == TipMode::OkOnly || mode == TipMode::OkCancel || authoring);
    button(3)->setVisible(mode == TipMode::OkCancel || mode == TipMode::RetryCancel || authoring);
    button(1)->setVisible(mode == TipMode::RetryCancel || authoring);
    return true;
}

void Tips::Impl::deactivate()
{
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

void Tips::Impl::setDefaultCaptions()
{
    window->turnOffBox()->setText(QStringLiteral("Don't show this info again"));
    button(1)->setText(QStringLiteral("Retry"));
    button(2)->setText(QStringLiteral("OK"));
    button(3)->setText(QStringLiteral("Cancel"));
    button(4)->setText(QStringLiteral("More Info"));
}

void Tips::Impl::answer(int result)
{
    TipResult = result;
    window->hide();
}

void Tips::Impl::onRetryOrPrior()
{
    if (mode != TipMode::Authoring) {
        answer(Retry);
        return;
    }
    if (!keepShownTip())
        return;
    if (TipNumber > 1)
        --TipNumber;
    showTipText(TipNumber);
    setNumberCaptions();
}

void Tips::Impl::onOkOrNumber()
{
    if (mode == TipMode::Authoring && !keepShownTip())
        return;
    answer(Ok);
}

void Tips::Impl::onCancelOrNext()
{
    if (mode != TipMode::Authoring) {
        answer(Cancel);
        return;
    }
    if (!keepShownTip())
        return;
    // A file may hold more tips than an author could have added by hand.
    const int last = std::max(TipTable::AuthoringLimit, table.TipCount);
    const bool moved = TipNumber < last;
    if (moved)
        ++TipNumber;
    setNumberCaptions();
    if (moved && TipNumber > table.declaredCount()) {
        const int reply = services.dialogs->messageBox("Add a new tip?", Dialogs::QuestionYesNo, "New Tip?");
        if (reply == Dialogs::Yes) {
            table.setInfo(1, TipKey::number(TipNumber));
            table.setInfo(TipNumber, TipKey::number(0));
            fillText("New tip.");
            window->turnOffBox()->setChecked(false);
            table.TipCount = std::max(table.TipCount, TipNumber);
            setNumberCaptions();
        } else {
            --TipNumber;
            setNumberCaptions();
        }
        return;
    }
    showTipText(TipNumber);
}

void Tips::Impl::onMoreInfoOrKey()
{
    if (mode == TipMode::Authoring) {
        askHelpKey();
        return;
    }
    services.help->showTopic(table.info(TipNumber).value());
}

void Tips::Impl::onCheck(bool checked)
{
    if (table.enabled(TipNumber) != TipState::AlwaysOn)
        table.setEnabled(TipNumber, checked ? TipState::Off : TipState::On);
}

void Tips::Impl::onDefaultKey()
{
    if (mode == TipMode::Hint || mode == TipMode::Authoring)
        return;
    // As in a message box: the button the user moved to with Tab, else the
    // default one, Retry or OK, which holds the focus when a question opens.
    auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
    if (focused && focused->window() == window && focused->isVisible()) {
        focused->click();
        return;
    }
    if (mode == TipMode::RetryCancel)
        button(1)->click();
    else if (mode == TipMode::OkOnly || mode == TipMode::OkCancel)
        button(2)->click();
}

void Tips::Impl::onCloseRequested()
{
    // Like closing a message box: the answer that leaves without a choice.
    switch (mode) {
    case TipMode::Hint:
        window->hide();
        break;
    case TipMode::OkCancel:
    case TipMode::RetryCancel:
        answer(Cancel);
        break;
    default:
        onOkOrNumber();
        break;
    }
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
}

void Tips::Impl::showTipText(int n)
{
    fillText(table.text(n));
    const TipState enabled = table.enabled(n);
    window->turnOffBox()->setChecked(enabled == TipState::AlwaysOn || enabled == TipState::Off);
}

void Tips::Impl::setNumberCaptions()
{
    button(2)->setText(QString::number(TipNumber));
    button(4)->setText(QString::fromStdString("Help:" + table.info(TipNumber).text));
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
    button(4)->setText(QString::fromStdString("Help:" + std::string(key >= 0 ? " " : "") + std::to_string(key)));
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

void Tips::destroyWindow()
{
    if (!impl_->window)
        return;
    OrtTipWindow* window = impl_->window;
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
