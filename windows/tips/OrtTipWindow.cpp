// The tips window ORTTIP shows one numbered tip in a borderless strip near
// the lower left of the screen. It is a hint beside the editor (mode 0, no
// buttons, the editor keeps the focus), the program's OK / Cancel / Retry
// question box (modes 1, 2, 4, waited for), and the place where the tips
// themselves are written (mode 9). Tips creates it on the first request that
// shows it, fills it and picks its buttons each time it is shown, hears the
// clicks on its buttons and check box, and hides it to answer; a hide runs
// the deactivation there (buttons hidden again, check box back), and a close
// asked for by the desktop is answered like the way out of the current mode.
// This class only builds the controls from the layout table and reports.
#include "OrtTipWindow.h"

#include "OrtTipLayout.h"

#include "windows/LayoutUnits.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QHideEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include <map>
#include <ranges>
#include <string>

namespace {

const QColor ButtonFace(192, 192, 192);

} // namespace

OrtTipWindow::OrtTipWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    const TipWindowLayout& layout = OrtTipWindowLayout();
    setObjectName(layout.name);
    setWindowTitle(layout.caption);
    setGeometry(TwipsRect(layout.left, layout.top, layout.width, layout.height));
    setFixedSize(size());

    QPalette grey = palette();
    grey.setColor(QPalette::Window, ButtonFace);
    grey.setColor(QPalette::Button, ButtonFace);
    setPalette(grey);
    setAutoFillBackground(true);

    // Built from the last row up, so that earlier rows end up in front.
    std::map<int, QWidget*> tabOrder;
    for (const TipControlLayout& row : OrtTipControls() | std::views::reverse) {
        QWidget* widget = nullptr;
        switch (row.kind) {
        case TipControlKind::CommonDialog:
            continue; // the help engine plays its part
        case TipControlKind::Panel3D: {
            auto* panel = new QFrame(this);
            panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
            panel->setLineWidth(2);
            panel->setAutoFillBackground(true);
            panel3D1_ = panel;
            widget = panel;
            break;
        }
        case TipControlKind::MultiLineText: {
            auto* text = new QPlainTextEdit(this);
            text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
            text->setTabChangesFocus(true);
            text->setPlainText(row.caption);
            text1_ = text;
            widget = text;
            break;
        }
        case TipControlKind::CheckBox3D: {
            auto* check = new QCheckBox(QString::fromUtf8(row.caption), this);
            check3D1_ = check;
            widget = check;
            break;
        }
        case TipControlKind::Button3D: {
            auto* button = new QPushButton(QString::fromUtf8(row.caption), this);
            button->setAutoDefault(false);
            const std::string name = row.name;
            const int number = name.back() - '0';
            if (number >= 1 && number <= 4)
                command3D_[number - 1] = button;
            widget = button;
            break;
        }
        }
        widget->setObjectName(row.name);
        widget->setGeometry(TwipsRect(row.left, row.top, row.width, row.height));
        if (row.fontPoints > 0)
            widget->setFont(LayoutFont(row.fontFace, row.fontPoints, row.bold));
        widget->setVisible(row.visible);
        if (row.tabIndex >= 0)
            tabOrder[row.tabIndex] = widget;
        else
            widget->setFocusPolicy(Qt::NoFocus);
    }
    QWidget* previous = nullptr;
    for (const auto& [index, widget] : tabOrder) {
        if (previous)
            setTabOrder(previous, widget);
        previous = widget;
    }
}

QPushButton* OrtTipWindow::command3D(int number) const
{
    return number >= 1 && number <= 4 ? command3D_[number - 1] : nullptr;
}

void OrtTipWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        emit hidden();
}

void OrtTipWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
    emit closeRequested();
}
