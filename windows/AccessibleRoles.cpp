// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "AccessibleRoles.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusFrame>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

namespace rivo {

namespace {

// Gives assistive technologies Rivo's own accessible interfaces in place of the ones Qt would
// make. Windows and containers get a MarkedWidget through the factory RivoInterfaces(), which Qt
// asks once InstallAccessibleRoles() has run; labels and drop-down lists have theirs registered
// directly by ReadAsButton() and ReadAsChoice(). The marks are dynamic properties on the widget,
// set before any interface is looked up, and MarkedWidget reads them at each query. The Tab order
// is worked out anew each time too, so it follows changes to the children.
constexpr char TabOrderMark[] = "rivoReadInTabOrder";
constexpr char ButtonMark[] = "rivoReadAsButton";

// The children Qt reads of a widget, in the order it reads them.
QList<QWidget*> ReadChildren(const QWidget* widget)
{
    QList<QWidget*> children;
    for (QObject* object : widget->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child && !child->isWindow() && !qobject_cast<QFocusFrame*>(child) && !qobject_cast<QMenu*>(child)
            && child->objectName() != QLatin1String("qt_rubberband"))
            children.append(child);
    }
    return children;
}

// The child of `container` that holds `widget`, or nullptr.
QWidget* ChildHolding(const QWidget* container, QWidget* widget)
{
    // Climbs until the parent is the container: for an edit inside a box inside the container, the
    // box is returned, and a direct child returns itself. A widget outside the container, or the
    // container itself, climbs to nullptr.
    while (widget && widget->parentWidget() != container)
        widget = widget->parentWidget();
    return widget;
}

// Reorders the list of ReadChildren() without adding or losing any. With a label, its buddy field,
// a button and a plain text as children, and Tab going to the button and then the field, the
// result is button, label, field, text.
QList<QWidget*> InTabOrder(const QWidget* container)
{
    const QList<QWidget*> children = ReadChildren(container);
    QList<QWidget*> ordered;
    // Takes a child once at most, and only one that ReadChildren() gave, so the passes below can
    // offer the same child again.
    const auto take = [&](QWidget* child) {
        if (child && children.contains(child) && !ordered.contains(child))
            ordered.append(child);
    };
    QWidget* next = container->nextInFocusChain();
    // The focus chain is a ring through the whole window, so the walk ends when it is back at the
    // container; the step limit bounds it in case it never gets there.
    for (int steps = 0; next && next != container && steps < 10000; ++steps, next = next->nextInFocusChain()) {
        if (!(next->focusPolicy() & Qt::TabFocus))
            continue;
        QWidget* child = ChildHolding(container, next);
        // A child that holds several fields is placed where Tab first enters it.
        if (!child || ordered.contains(child))
            continue;
        // Labels go in just before the child they name. The buddy may lie deeper than the child,
        // so the children holding them are compared, not the buddy itself.
        for (QWidget* other : children) {
            const auto* label = qobject_cast<QLabel*>(other);
            if (label && label->buddy() && ChildHolding(container, label->buddy()) == child)
                take(other);
        }
        take(child);
    }
    for (QWidget* child : children)
        take(child);
    return ordered;
}

// One class for windows, containers and buttons: without a mark, each method falls back to what
// QAccessibleWidget does. childCount(), child() and indexOfChild() must agree on the numbering, so
// all three take it from InTabOrder().
class MarkedWidget : public QAccessibleWidget {
public:
    MarkedWidget(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    // A property that was never set reads as false.
    [[nodiscard]] bool tabOrdered() const { return widget()->property(TabOrderMark).toBool(); }
    [[nodiscard]] bool pressable() const { return widget()->property(ButtonMark).toBool(); }

    int childCount() const override
    {
        return tabOrdered() ? static_cast<int>(InTabOrder(widget()).size()) : QAccessibleWidget::childCount();
    }

    QAccessibleInterface* child(int index) const override
    {
        if (!tabOrdered())
            return QAccessibleWidget::child(index);
        const QList<QWidget*> children = InTabOrder(widget());
        return index >= 0 && index < children.size() ? QAccessible::queryAccessibleInterface(children.at(index)) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!tabOrdered())
            return QAccessibleWidget::indexOfChild(child);
        // The cast below is valid only for a widget. A widget that is not among the children also
        // gives -1, from indexOf().
        if (!child || !child->object() || !child->object()->isWidgetType())
            return -1;
        return static_cast<int>(InTabOrder(widget()).indexOf(static_cast<QWidget*>(child->object())));
    }

    QString text(QAccessible::Text kind) const override
    {
        // The label's text is the fallback: an accessible name set on the widget wins.
        if (kind == QAccessible::Name && pressable() && widget()->accessibleName().isEmpty())
            if (const auto* label = qobject_cast<QLabel*>(widget()))
                return label->text();
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        // Put first among the actions, and offered only while the widget is enabled.
        if (pressable() && widget()->isEnabled())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& action) override
    {
        if (!pressable() || action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        // As a click does, once the assistive technology has its answer:
        // what the click starts may take a while, or end the program.
        const QPointF centre = QRectF(widget()->rect()).center();
        const QPointF global = widget()->mapToGlobal(centre);
        // The event queue owns posted events, hence the new, and delivers the press before the
        // release. The release carries NoButton as its held buttons, since none is down any more
        // by then.
        QCoreApplication::postEvent(widget(), new QMouseEvent(QEvent::MouseButtonPress, centre, global, Qt::LeftButton,
                                                              Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(widget(), new QMouseEvent(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton,
                                                              Qt::NoButton, Qt::NoModifier));
    }
};

// A drop-down list: its name is its own, its choice the value and text.
class ChoiceList : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ChoiceList(QComboBox* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return list()->currentText();
        return QAccessibleWidget::text(kind);
    }

    // Its one child is the list it opens, as Qt reads it.
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(list()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && child->object() == list()->view() ? 0 : -1;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction(), setFocusAction()}; }
    void doAction(const QString& action) override
    {
        // Both actions open the list; setting the focus is left to the base class.
        if (action == showMenuAction() || action == pressAction())
            list()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Qt finds the text interface through this call, so inheriting from it is not enough by
        // itself.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The text is the choice, read only.
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override
    {
        // The end offset is exclusive: for "Blue", 1 and 3 give mid(1, 2), which is "lu".
        return list()->currentText().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(list()->currentText().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        // No attributes, reported as one run over the whole text: 0 to 4 for "Blue".
        return {};
    }

private:
    // The cast holds because the constructor accepts nothing but a QComboBox.
    QComboBox* list() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* RivoInterfaces(const QString& key, QObject* object)
{
    // Qt asks first with the object's own class name, then with those of its base classes. Only
    // the first is answered here, so a subclass does not get the role of its base.
    if (!object || !object->isWidgetType() || key != QLatin1String(object->metaObject()->className()))
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (key == QLatin1String("rivo::TipsWindow"))
        return new MarkedWidget(widget, QAccessible::Dialog);
    if (widget->isWindow() && (key == QLatin1String("rivo::TitleWindow") || key == QLatin1String("rivo::DiscEditor")))
        return new MarkedWidget(widget, QAccessible::Window);
    // Reached by widgets that are not one of the windows above. Those need no test for the mark,
    // as their MarkedWidget reads it itself and keeps its window or dialog role.
    if (widget->property(TabOrderMark).toBool())
        return new MarkedWidget(widget, QAccessible::Client);
    return nullptr;
}

} // namespace

void InstallAccessibleRoles()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(RivoInterfaces);
}

namespace {

void Mark(QWidget* widget, const char* mark)
{
    widget->setProperty(mark, true);
    // An interface Qt made before the mark would be kept for good.
    if (!QAccessible::isActive())
        return;
    // The query makes an interface if there is none, and the property set above already lets
    // RivoInterfaces() choose MarkedWidget. An existing MarkedWidget can stay, since it reads the
    // mark at each call; any other kind is deleted so that the next query makes a new one.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget);
    if (made && !dynamic_cast<MarkedWidget*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace

void ReadChildrenInTabOrder(QWidget* container)
{
    // The mark takes effect through MarkedWidget, which containers get from the factory, so
    // InstallAccessibleRoles() has to have run.
    Mark(container, TabOrderMark);
}

void ReadAsButton(QWidget* label)
{
    label->setProperty(ButtonMark, true);
    // Qt's own interfaces for its widgets come before any installed for
    // them, so this one is handed in instead of the one Qt made.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(label);
    // Already replaced, or made by the factory: the property set above is enough, and a second
    // call changes nothing.
    if (made && dynamic_cast<MarkedWidget*>(made))
        return;
    if (made)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    // Qt keeps the registered interface and deletes it with the widget. The old one is deleted
    // first so that the label never has two.
    QAccessible::registerAccessibleInterface(new MarkedWidget(label, QAccessible::Button));
}

void ReadAsChoice(QComboBox* list)
{
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(list);
    // No property marks a list: the type of its interface shows that it has been replaced, which
    // makes a second call harmless.
    if (made && dynamic_cast<ChoiceList*>(made))
        return;
    if (made)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    QAccessible::registerAccessibleInterface(new ChoiceList(list));
}

} // namespace rivo
