#include "RivodLayout.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr Qt::Alignment FieldLabel = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment Plain = Qt::AlignLeft | Qt::AlignVCenter;
constexpr QColor DarkBlue{0, 0, 192};
constexpr QColor Default{};

QString Text(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QWidget* MakeWidget(const RivodControl& control, QWidget* client)
{
    switch (control.kind) {
    case ControlKind::Button:
        return new QPushButton(Text(control.caption), client);
    case ControlKind::TextBox: {
        auto* box = new QLineEdit(client);
        // Files dropped on a field go to the window, which fills the command.
        box->setAcceptDrops(false);
        return box;
    }
    case ControlKind::DropDownList: {
        auto* list = new QComboBox(client);
        list->setEditable(false);
        list->setAcceptDrops(false);
        return list;
    }
    case ControlKind::Label: {
        auto* label = new QLabel(Text(control.caption), client);
        label->setAlignment(control.alignment);
        return label;
    }
    case ControlKind::NoVisiblePart:
        break;
    }
    return nullptr;
}

} // namespace

const std::vector<RivodControl>& RivodControls()
{
    using K = ControlKind;
    // name, kind, caption, left, top, width, height, tab index, alignment, colour, enabled, tab stop, visible,
    // help context
    static const std::vector<RivodControl> controls = {
        {"Command7", K::Button, "Find", 4800, 2760, 615, 255, 9, Plain, Default, true, true, true},
        {"Text7", K::TextBox, "", 1320, 2730, 3375, 285, 3, Plain, Default, true, true, true},
        {"MsgBlaster1", K::NoVisiblePart, "", 0, 0, 0, 0, 0, Plain, Default, true, false, false},
        {"Command6", K::Button, ">", 5160, 600, 255, 195, 11, Plain, Default, true, true, false},
        {"Command5", K::Button, "<", 5160, 240, 255, 195, 10, Plain, Default, true, true, false},
        {"Text6", K::TextBox, "", 3360, 360, 1815, 285, 19, Plain, Default, false, false, true},
        {"Text5", K::TextBox, "", 1320, 360, 1935, 285, 17, Plain, Default, false, false, true},
        {"Command4", K::Button, "Exit w/o Update", 3120, 3120, 1575, 495, 5, Plain, Default, true, true, true},
        {"Command3", K::Button, "Update and Exit", 1320, 3120, 1575, 495, 4, Plain, Default, true, true, true},
        {"CMDialog1", K::NoVisiblePart, "", 4920, 3120, 0, 0, 0, Plain, Default, true, false, false},
        {"Command2", K::Button, "Find", 4800, 2280, 615, 255, 8, Plain, Default, true, true, true},
        {"Text4", K::TextBox, "", 1320, 2280, 3375, 285, 2, Plain, Default, true, true, true},
        {"Command1", K::Button, "Find", 4800, 1800, 615, 255, 7, Plain, Default, true, true, true},
        {"Text3", K::TextBox, "", 1320, 1800, 3375, 285, 1, Plain, Default, true, true, true, 120},
        {"Text2", K::TextBox, "", 1320, 1320, 4095, 285, 0, Plain, Default, true, true, true},
        {"Combo1", K::DropDownList, "", 1320, 840, 1575, 300, 6, Plain, Default, true, true, true},
        {"Text1", K::TextBox, "", 120, 360, 1095, 285, 16, Plain, Default, false, false, true},
        {"Label7", K::Label, "Alt Command:", 0, 2760, 1215, 255, 21, FieldLabel, Default, true, false, true},
        {"Label6", K::Label, "Rivo Version 1.0  Copyright (C) 2026 The Rivo developers", 240, 0, 5175, 255, 20, Plain,
         DarkBlue, true, false, true},
        {"Label1", K::Label, "", 5040, 840, 375, 255, 18, Plain, Default, true, false, true},
        {"Label5", K::Label, "Directory:", 360, 2280, 855, 255, 15, FieldLabel, Default, true, false, true},
        {"Label4", K::Label, "Command:", 240, 1800, 975, 255, 14, FieldLabel, Default, true, false, true},
        {"Label3", K::Label, "Description:", 120, 1320, 1095, 255, 13, FieldLabel, Default, true, false, true},
        {"Label2", K::Label, "Disk Class:", 240, 840, 975, 255, 12, FieldLabel, Default, true, false, true},
    };
    return controls;
}

int HelpContextOf(const QString& controlName)
{
    for (const RivodControl& control : RivodControls())
        if (Text(control.name) == controlName)
            return control.helpContext;
    return 0;
}

const std::vector<RivodMenuEntry>& RivodMenus()
{
    using E = EntryKind;
    using S = EntryState;
    static const std::vector<RivodMenuEntry> entries = {
        {"mEdit", "&Edit", "mPaste", E::Entry, "&Paste", S::Enabled},
        {"mEdit", "&Edit", "mDummy", E::Separator, "", S::Enabled},
        {"mEdit", "&Edit", "mClass", E::Entry, "CD &Classes", S::Disabled},
        {"mEdit", "&Edit", "mDelete", E::Entry, "Delete CD", S::Disabled},
        {"mEdit", "&Edit", "mDummy2", E::Separator, "", S::Enabled},
        {"mEdit", "&Edit", "mSetup", E::Entry, "&Default Drive", S::Enabled},
        {"mEdit", "&Edit", "mTips", E::Entry, "&Tips", S::Hidden},
        {"mhelpm", "&Help", "mhelp", E::Entry, "&Contents", S::Enabled},
        {"mhelpm", "&Help", "mAbout", E::Entry, "&About", S::Enabled},
    };
    return entries;
}

QFont RivodDefaultFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

void BuildRivodControls(QWidget* client)
{
    const std::vector<RivodControl>& controls = RivodControls();
    std::vector<std::pair<int, QWidget*>> tabStops;
    for (const RivodControl& control : controls) {
        QWidget* widget = MakeWidget(control, client);
        if (!widget)
            continue;
        widget->setObjectName(Text(control.name));
        widget->setGeometry(TwipsToPixels(control.left), TwipsToPixels(control.top), TwipsToPixels(control.width), TwipsToPixels(control.height));
        widget->setEnabled(control.enabled);
        if (control.textColour.isValid()) {
            QPalette palette = widget->palette();
            palette.setColor(QPalette::WindowText, control.textColour);
            widget->setPalette(palette);
        }
        if (control.tabStop)
            tabStops.emplace_back(control.tabIndex, widget);
        else if (control.kind != ControlKind::Label)
            widget->setFocusPolicy(Qt::NoFocus);
        widget->setVisible(control.visible);
    }

    // Made in table order, each control would cover the earlier ones; the
    // table lists front to back, so raise from the back.
    for (auto it = controls.rbegin(); it != controls.rend(); ++it)
        if (QWidget* widget = client->findChild<QWidget*>(Text(it->name), Qt::FindDirectChildrenOnly))
            widget->raise();

    std::stable_sort(tabStops.begin(), tabStops.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < tabStops.size(); ++i)
        QWidget::setTabOrder(tabStops[i - 1].second, tabStops[i].second);
}

void BuildRivodMenus(QMenuBar* bar)
{
    QMenu* menu = nullptr;
    for (const RivodMenuEntry& entry : RivodMenus()) {
        if (!menu || menu->objectName() != Text(entry.menuName)) {
            menu = bar->addMenu(Text(entry.menuCaption));
            menu->setObjectName(Text(entry.menuName));
        }
        QAction* action = entry.kind == EntryKind::Separator ? menu->addSeparator() : menu->addAction(Text(entry.caption));
        action->setObjectName(Text(entry.name));
        action->setEnabled(entry.state != EntryState::Disabled);
        action->setVisible(entry.state != EntryState::Hidden);
    }
}
