// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "HelpLinks.h"

#include "HelpTextReading.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QWindow>

#include <map>

namespace rivo {

namespace {

// The help windows open now, and their links.
std::map<const QWidget*, HelpLinks*>& OpenHelp()
{
    // Shared by the whole file: the constructor of HelpLinks adds its window here and the
    // destructor takes it out. The accessibility classes below look a window up here before they
    // touch its HelpLinks, so a missing entry means that the pointer must not be followed.
    static std::map<const QWidget*, HelpLinks*> open;
    return open;
}

// Documents are bounded by the help file's size; so is this walk.
std::vector<HelpLinks::Link> LinksOf(const QTextDocument& document)
{
    std::vector<HelpLinks::Link> links;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            // An anchor without an address is only a named place to jump to, not a link, so it is
            // passed over.
            if (!fragment.isValid() || !format.isAnchor() || format.anchorHref().isEmpty())
                continue;
            const QUrl target(format.anchorHref());
            const int start = fragment.position();
            const int end = start + fragment.length();
            // A link whose formatting changes midway comes as several fragments. They are joined
            // when they touch and lead to the same target: fragments 10 to 14 and 14 to 18 become
            // one link, 10 to 18. A paragraph break takes up a position of its own, so a link
            // running across one stays two entries.
            if (!links.empty() && links.back().end == start && links.back().target == target) {
                links.back().end = end;
                links.back().text += fragment.text();
            } else {
                links.push_back({start, end, target, fragment.text()});
            }
        }
    }
    // Tidied only after the joining: done per fragment, "see " and "this" would lose the space
    // between them.
    for (HelpLinks::Link& link : links)
        link.text = link.text.simplified();
    return links;
}

// One link of the help text.
class LinkInterface : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    LinkInterface(HelpLinks* links, QWidget* window, QTextBrowser* browser, int index)
        : links_(links), window_(window), browser_(browser), index_(index)
    {
    }

    // The order of the tests matters: count() goes through the plain pointer links_, which may be
    // followed only once OpenHelp() is known to hold the window. The index is tested last, against
    // the links as they are now.
    bool isValid() const override { return window_ && browser_ && OpenHelp().count(window_) && index_ < count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return window_ ? window_->windowHandle() : nullptr; }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation) const override { return {}; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(window_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text kind) const override
    {
        if (!isValid())
            return {};
        if (kind == QAccessible::Name)
            return link().text;
        if (kind == QAccessible::Value)
            return link().target.toString();
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}

    // Joins the caret boxes at both ends of the link, cuts the result to the visible part of the
    // text and gives it in screen coordinates. A link scrolled out of view yields an empty
    // rectangle, which state() reads as off screen.
    QRect rect() const override
    {
        if (!isValid())
            return {};
        QTextCursor at(browser_->document());
        at.setPosition(link().start);
        const QRect first = browser_->cursorRect(at);
        at.setPosition(link().end);
        const QRect last = browser_->cursorRect(at);
        QRect area = first.united(last);
        area = area.intersected(browser_->viewport()->rect());
        return area.isEmpty() ? QRect() : QRect(browser_->viewport()->mapToGlobal(area.topLeft()), area.size());
    }

    QAccessible::Role role() const override { return QAccessible::Link; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.focusable = true;
        state.linked = true;
        if (!isValid() || rect().isEmpty()) {
            // Invisible is kept for a link that no longer exists; one merely scrolled away is off
            // screen but still there.
            state.invisible = !isValid();
            state.offscreen = true;
            return state;
        }
        const QTextCursor cursor = browser_->textCursor();
        // A link has no keyboard focus of its own: it counts as focused when the browser has the
        // focus and the selection covers exactly the link, which is what select() sets up.
        state.focused = browser_->hasFocus() && cursor.selectionStart() == link().start && cursor.selectionEnd() == link().end;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction(), setFocusAction()}; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    void doAction(const QString& action) override
    {
        if (!isValid())
            return;
        if (action == pressAction())
            links_->follow(index_);
        else if (action == setFocusAction())
            links_->select(index_);
    }

private:
    int count() const { return static_cast<int>(links_->links().size()); }
    // Does not check the index: callers must have seen isValid() return true first.
    const HelpLinks::Link& link() const { return links_->links()[static_cast<std::size_t>(index_)]; }

    HelpLinks* links_;
    QPointer<QWidget> window_;
    QPointer<QTextBrowser> browser_;
    int index_;
};

// The help window: its controls, then the links of its text.
class HelpWindowInterface : public QAccessibleWidget {
public:
    explicit HelpWindowInterface(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}

    // The window's own controls come first and the links after them. With 3 controls and 5 links
    // there are 8 children: 0 to 2 are controls, 3 to 7 links, and child(4) is the second link.
    // child() and indexOfChild() must keep to the same numbering.
    int childCount() const override { return QAccessibleWidget::childCount() + static_cast<int>(ids().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const int own = QAccessibleWidget::childCount();
        if (index < own)
            return QAccessibleWidget::child(index);
        const std::vector<unsigned>& links = ids();
        const auto at = static_cast<std::size_t>(index - own);
        return at < links.size() ? QAccessible::accessibleInterface(links[at]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const std::vector<unsigned>& links = ids();
        for (std::size_t i = 0; i < links.size(); ++i)
            if (QAccessible::accessibleInterface(links[i]) == child)
                return QAccessibleWidget::childCount() + static_cast<int>(i);
        return QAccessibleWidget::indexOfChild(child);
    }

private:
    const std::vector<unsigned>& ids() const;
};

} // namespace

// An event filter sees the key before the browser does, when the selection is still the old one.
// The callback is therefore queued and runs after the browser has handled the key. With this
// object as its context, a call still pending when the filter is destroyed is dropped.
class HelpLinks::TabWatch : public QObject {
public:
    explicit TabWatch(std::function<void()> handled) : handled_(std::move(handled)) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
                QMetaObject::invokeMethod(this, handled_, Qt::QueuedConnection);
        }
        // The key is never swallowed, or Tab would stop moving between links.
        return false;
    }

private:
    std::function<void()> handled_;
};

// Being nested in HelpLinks, it may read ids_ on behalf of the window interface above. A window
// that is not registered gets an empty list, so its interface simply shows no links.
struct HelpLinks::Interfaces {
    static const std::vector<unsigned>& of(const QWidget* window)
    {
        static const std::vector<unsigned> none;
        const auto open = OpenHelp().find(window);
        return open == OpenHelp().end() ? none : open->second->ids_;
    }
};

namespace {

const std::vector<unsigned>& HelpWindowInterface::ids() const
{
    return HelpLinks::Interfaces::of(widget());
}

// Qt asks with the object's class name and then those of its base classes; a null answer lets it
// go on to its other choices. Since "QWidget" is asked for widgets of many kinds, the lookup in
// OpenHelp() is what confines this to help windows.
QAccessibleInterface* HelpWindowInterfaces(const QString& key, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (key == QLatin1String("QTextBrowser") && OpenHelp().count(widget->window()))
        return NewHelpTextInterface(static_cast<QTextBrowser*>(widget));
    if (key != QLatin1String("QWidget"))
        return nullptr;
    return OpenHelp().count(widget) ? new HelpWindowInterface(widget) : nullptr;
}

} // namespace

HelpLinks::HelpLinks(QWidget* window, QTextBrowser* browser, std::function<void(const QUrl&)> follow)
    : window_(window), browser_(browser), follow_(std::move(follow))
{
    static bool installed = false;
    if (!installed) {
        installed = true;
        QAccessible::installFactory(HelpWindowInterfaces);
    }
    // Must come before the query below: the factory answers only for windows already entered here.
    OpenHelp()[window_] = this;
    // An interface Qt made for the text before the factory was there would
    // be kept for good.
    if (QAccessible::isActive())
        if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(browser_))
            if (!made->textInterface() || made->role() != QAccessible::EditableText)
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    // Tab selects a link without telling of the change: what it selected is
    // looked at once the key has been handled.
    QObject::connect(browser_, &QTextBrowser::cursorPositionChanged, browser_, [this] { announceSelectedLink(); });
    tabWatch_ = std::make_unique<TabWatch>([this] { announceSelectedLink(); });
    browser_->installEventFilter(tabWatch_.get());
}

HelpLinks::~HelpLinks()
{
    if (browser_)
        browser_->removeEventFilter(tabWatch_.get());
    // Qt's accessibility cache owns the registered interfaces, so they are deleted through their
    // ids.
    for (unsigned id : ids_)
        QAccessible::deleteAccessibleInterface(id);
    OpenHelp().erase(window_);
}

// Has to run after each change of the document, as links are held by text position and interfaces
// by index. The old interfaces go first; then both lists are rebuilt in step, so that ids_[i]
// belongs to links_[i].
void HelpLinks::documentChanged()
{
    for (unsigned id : ids_)
        QAccessible::deleteAccessibleInterface(id);
    ids_.clear();
    // The old index would now mean another link, and could keep that one from being announced.
    announced_ = -1;
    links_ = LinksOf(*browser_->document());
    for (std::size_t i = 0; i < links_.size(); ++i)
        ids_.push_back(QAccessible::registerAccessibleInterface(new LinkInterface(this, window_, browser_, static_cast<int>(i))));
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(window_, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&changed);
    }
}

void HelpLinks::announceSelectedLink()
{
    // Tab and Shift+Tab select a link in the text: a screen reader hears of
    // it as of a control taking the focus, and reads its name.
    const QTextCursor cursor = browser_->textCursor();
    for (std::size_t i = 0; i < links_.size(); ++i) {
        // Only a selection of exactly the whole link counts; one dragged over part of it does not.
        if (cursor.selectionStart() != links_[i].start || cursor.selectionEnd() != links_[i].end)
            continue;
        // One key press can lead here twice, through the cursor signal and through the queued
        // call; the second finds the link already announced.
        if (announced_ == static_cast<int>(i))
            return;
        announced_ = static_cast<int>(i);
        if (QAccessible::isActive()) {
            QAccessibleEvent focused(QAccessible::accessibleInterface(ids_[i]), QAccessible::Focus);
            QAccessible::updateAccessibility(&focused);
        }
        return;
    }
    // Off the link, the caret is in the text again.
    if (announced_ >= 0 && QAccessible::isActive()) {
        QAccessibleEvent focused(browser_, QAccessible::Focus);
        QAccessible::updateAccessibility(&focused);
    }
    // Forgotten so that coming back to the same link announces it again.
    announced_ = -1;
}

// An index outside the current links is ignored; otherwise the callback given to the constructor
// receives the target.
void HelpLinks::follow(int index) const
{
    if (index >= 0 && static_cast<std::size_t>(index) < links_.size())
        follow_(links_[static_cast<std::size_t>(index)].target);
}

void HelpLinks::select(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= links_.size())
        return;
    const Link& link = links_[static_cast<std::size_t>(index)];
    QTextCursor cursor(browser_->document());
    cursor.setPosition(link.start);
    // Keeping the anchor at the start makes the selection span the link exactly, as state() and
    // announceSelectedLink() require.
    cursor.setPosition(link.end, QTextCursor::KeepAnchor);
    // The focus is asked for before the selection changes, because that change can announce the
    // link at once through the cursor signal.
    browser_->setFocus(Qt::OtherFocusReason);
    browser_->setTextCursor(cursor);
    browser_->ensureCursorVisible();
}

} // namespace rivo
