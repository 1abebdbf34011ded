#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include "windows/LayoutUnits.h"

#include <string_view>
#include <vector>

class QMenuBar;
class QWidget;

// The editor's appearance as data: every control with its place in twips
// (1/1440 inch, 15 to a pixel), and the menus. The window builds itself from
// these tables; what the controls do lives elsewhere.


// The client area below the menu bar, and where the window opens on screen.
inline constexpr int ClientLeft = 1125;
inline constexpr int ClientTop = 765;
inline constexpr int ClientWidth = 5475;
inline constexpr int ClientHeight = 3705;

enum class ControlKind {
    Button,
    TextBox,
    DropDownList,   // a list that cannot be typed into
    Label,
    NoVisiblePart,  // a system service that the original placed on the form
};

struct RivodControl {
    std::string_view name;
    ControlKind kind = ControlKind::Label;
    std::string_view caption;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int tabIndex = 0;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QColor textColour;      // invalid: the window's default
    bool enabled = true;
    bool tabStop = true;
    bool visible = true;
    int helpContext = 0;    // topic of RIVO.HLP that F1 shows for the control; 0: the contents

    bool operator==(const RivodControl&) const = default;
};

// In the window's order: earlier controls lie in front of later ones.
[[nodiscard]] const std::vector<RivodControl>& RivodControls();

// The help topic of a control by name; 0 when it has none.
[[nodiscard]] int HelpContextOf(const QString& controlName);

enum class EntryKind { Entry, Separator };
enum class EntryState { Enabled, Disabled, Hidden };

struct RivodMenuEntry {
    std::string_view menuName;
    std::string_view menuCaption;
    std::string_view name;
    EntryKind kind = EntryKind::Entry;
    std::string_view caption;
    EntryState state = EntryState::Enabled;

    bool operator==(const RivodMenuEntry&) const = default;
};

[[nodiscard]] const std::vector<RivodMenuEntry>& RivodMenus();

inline constexpr QColor WindowGrey{192, 192, 192};

// The font of every control that names none.
[[nodiscard]] QFont RivodDefaultFont();

// Creates the controls of the table on the client area, stacked and chained
// for Tab as the table says. Each widget is named after its control.
void BuildRivodControls(QWidget* client);

// Creates the menus on the bar; each menu and action is named after its entry.
void BuildRivodMenus(QMenuBar* bar);
