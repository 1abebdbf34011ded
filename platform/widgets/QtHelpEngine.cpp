// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtHelpEngine.h"

#include "HelpLinks.h"

#include "data/ShippedData.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace rivo {

namespace {

constexpr const char* HelpFileName = "RIVO.HLP";

// The help file in the start directory, its name matched without regard to
// case; the upper-case spelling wins when several exist.
QString StartDirCopy(const std::string& startDir)
{
    if (startDir.empty())
        return {};
    const QDir dir(QString::fromStdString(startDir));
    const QString wanted = QString::fromLatin1(HelpFileName);
    if (QFileInfo(dir.filePath(wanted)).isFile())
        return dir.filePath(wanted);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names)
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    return {};
}

// A link into the help document itself: "#20", or "RIVO.HLP#20" in any case.
bool IsInternalLink(const QUrl& url)
{
    if (!url.scheme().isEmpty() && url.scheme() != QLatin1String("file") && url.scheme() != QLatin1String("qrc"))
        return false;
    const QString file = QFileInfo(url.path()).fileName();
    return file.isEmpty() || file.compare(QLatin1String(HelpFileName), Qt::CaseInsensitive) == 0;
}

// Where the anchor of that name begins in the document, or -1.
int AnchorPosition(const QTextDocument& document, const QString& anchor)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // An empty anchor before a paragraph is the paragraph's.
        if (block.charFormat().anchorNames().contains(anchor))
            return block.position();
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().anchorNames().contains(anchor))
                return it.fragment().position();
    }
    return -1;
}

// The help window at its own size, or smaller to fit the screen's available
// area with the frame the window system adds (a guess until it has been
// shown); shown before, it is moved onto that area too. The window system
// places it the first time.
void FitOnScreen(QWidget& window, const QRect& available)
{
    const QSize own(640, 480);
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    const QMargins known(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                         frame.bottom() - client.bottom());
    const QMargins margins = known.isNull() ? QMargins(4, 32, 4, 4) : known;
    const QSize size = own.boundedTo(available.size().shrunkBy(margins));
    window.resize(size);
    const QRect outer(frame.topLeft(), size.grownBy(margins));
    if (known.isNull() || available.contains(outer))
        return;
    window.move(std::clamp(outer.left(), available.left(), available.right() + 1 - outer.width()),
                std::clamp(outer.top(), available.top(), available.bottom() + 1 - outer.height()));
}

} // namespace

QtHelpEngine::QtHelpEngine() = default;

QtHelpEngine::QtHelpEngine(std::string startDir) : startDir_(std::move(startDir)) {}

void QtHelpEngine::useFolder(std::string startDir)
{
    startDir_ = std::move(startDir);
}

QtHelpEngine::~QtHelpEngine() = default;

QWidget* QtHelpEngine::window() const
{
    return window_.get();
}

void QtHelpEngine::build()
{
    // Above the editor, which stays on top of other windows.
    window_ = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    window_->setObjectName("HelpWindow");
    window_->setWindowTitle(QCoreApplication::translate("Rivo", "RIVO Help"));
    auto* layout = new QVBoxLayout(window_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = new QToolBar(window_.get());
    bar->setObjectName("HelpBar");
    QAction* back = bar->addAction(QCoreApplication::translate("Rivo", "Back"));
    back->setObjectName("HelpBack");
    back->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    QAction* forward = bar->addAction(QCoreApplication::translate("Rivo", "Forward"));
    forward->setObjectName("HelpForward");
    forward->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
    QObject::connect(back, &QAction::triggered, window_.get(), [this] { goBack(); });
    QObject::connect(forward, &QAction::triggered, window_.get(), [this] { goForward(); });
    // Tool buttons take no focus unless asked to; these are the window's
    // only controls besides the text.
    for (QAction* action : {back, forward})
        bar->widgetForAction(action)->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(bar);

    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto* close = new QShortcut(keys, window_.get());
        QObject::connect(close, &QShortcut::activated, window_.get(), &QWidget::close);
    }

    browser_ = new QTextBrowser(window_.get());
    browser_->setObjectName("HelpText");
    browser_->setOpenLinks(false);
    browser_->setOpenExternalLinks(false);
    browser_->setAccessibleName(QCoreApplication::translate("Rivo", "Help text"));
    // The arrow keys move a caret through the text, which a screen reader
    // follows line by line; Tab still goes from link to link.
    browser_->setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard);
    layout->addWidget(browser_);
    QObject::connect(browser_, &QTextBrowser::anchorClicked, browser_, [this](const QUrl& url) { followLink(url); });
    links_ = std::make_unique<HelpLinks>(window_.get(), browser_, [this](const QUrl& url) { followLink(url); });
}

void QtHelpEngine::followLink(const QUrl& url)
{
    if (IsInternalLink(url) && url.hasFragment())
        follow(url.fragment());
}

void QtHelpEngine::follow(const QString& anchor)
{
    back_.push_back(browser_->verticalScrollBar()->value());
    forward_.clear();
    showAnchor(anchor);
}

void QtHelpEngine::showAnchor(const QString& anchor)
{
    // The caret goes to the topic too, so reading goes on from there.
    const int at = AnchorPosition(*browser_->document(), anchor);
    if (at >= 0) {
        QTextCursor cursor(browser_->document());
        cursor.setPosition(at);
        browser_->setTextCursor(cursor);
    }
    browser_->scrollToAnchor(anchor);
}

void QtHelpEngine::goBack()
{
    if (back_.empty())
        return;
    forward_.push_back(browser_->verticalScrollBar()->value());
    browser_->verticalScrollBar()->setValue(back_.back());
    back_.pop_back();
}

void QtHelpEngine::goForward()
{
    if (forward_.empty())
        return;
    back_.push_back(browser_->verticalScrollBar()->value());
    browser_->verticalScrollBar()->setValue(forward_.back());
    forward_.pop_back();
}

void QtHelpEngine::load()
{
    if (!window_)
        build();

    // Read afresh each time, so a help file edited beside the data shows.
    QByteArray bytes;
    QUrl base;
    source_.clear();
    const QString local = StartDirCopy(startDir_);
    QFile file(local.isEmpty() ? QString::fromStdString(ShippedFilePath(HelpFileName)) : local);
    if (file.open(QIODevice::ReadOnly)) {
        bytes = file.readAll();
        source_ = file.fileName().toStdString();
        if (!local.isEmpty())
            base = QUrl::fromLocalFile(QFileInfo(local).absolutePath() + QLatin1Char('/'));
    }
    if (bytes.isEmpty()) {
        browser_->setPlainText(QCoreApplication::translate("Rivo", "The help file RIVO.HLP could not be found."));
        links_->documentChanged();
        return;
    }
    browser_->document()->setBaseUrl(base);
    // A help file of the user's own may name its character set; UTF-8 if not.
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    browser_->setHtml(decoder(bytes));
    links_->documentChanged();
}

void QtHelpEngine::present()
{
    load();
    back_.clear();
    forward_.clear();
    // On the screen of the window it helps with, sized to fit there.
    const QWidget* beside = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
    QScreen* screen = beside && beside != window_.get() ? beside->screen() : QGuiApplication::primaryScreen();
    if (!window_->isVisible() && screen) {
        window_->setScreen(screen);
        FitOnScreen(*window_, screen->availableGeometry());
    }
    window_->show();
    // A question in the tips window takes all input while it is up, but the
    // help its "More Info" opens is there to be read before answering: the
    // help window belongs to that question then, and stays usable.
    QWidget* modal = QApplication::activeModalWidget();
    window_->windowHandle()->setTransientParent(modal && modal != window_.get() ? modal->windowHandle() : nullptr);
    window_->raise();
    window_->activateWindow();
    browser_->verticalScrollBar()->setValue(0);
}

void QtHelpEngine::showContents()
{
    present();
}

void QtHelpEngine::showTopic(int contextNumber)
{
    // A number that names no topic leaves the document at its top.
    present();
    showAnchor(QString::number(contextNumber));
}

} // namespace rivo
