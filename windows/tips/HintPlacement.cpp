// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "HintPlacement.h"

#include "TipsWindowLayout.h"

#include "windows/LayoutUnits.h"
#include "windows/ScreenPlacement.h"

#include <QAbstractButton>
#include <QScreen>
#include <QWidget>

#include <cstdlib>
#include <limits>
#include <vector>

namespace rivo {

namespace {

// Overlaps are added button by button, so a spot shared by two buttons counts twice.
long long CoveredArea(const QRect& place, std::span<const QRect> buttons)
{
    long long area = 0;
    for (const QRect& button : buttons) {
        const QRect common = place.intersected(button);
        if (!common.isEmpty())
            area += static_cast<long long>(common.width()) * common.height();
    }
    return area;
}

// Sums the horizontal and vertical shifts of the top left corners: from (8, 300) to (108, 250) is
// 100 + 50 = 150.
int Distance(const QRect& a, const QRect& b)
{
    return std::abs(a.left() - b.left()) + std::abs(a.top() - b.top());
}

} // namespace

QRect HintPlace(const QRect& stored, std::span<const QRect> buttons, const QRect& available)
{
    const QRect onScreen = MovedOnto(stored, available);
    // Each edge the hint may rest against: its own place, or touching a
    // button from any side.
    std::vector<int> lefts = {stored.left()};
    std::vector<int> tops = {stored.top()};
    for (const QRect& button : buttons) {
        // QRect::right() is the last column inside, hence the + 1: a button at x 100, 80 wide,
        // gives 180, and a hint 50 wide fits on its other side at 50, ending at 99.
        lefts.push_back(button.right() + 1);
        lefts.push_back(button.left() - stored.width());
        tops.push_back(button.bottom() + 1);
        tops.push_back(button.top() - stored.height());
    }
    QRect best = onScreen;
    long long bestCovered = CoveredArea(onScreen, buttons);
    // Starting at distance 0 lets the stored place, once moved onto the screen, win every tie in
    // coverage; another place must first cover strictly less, and only then does nearness decide.
    int bestDistance = 0;
    for (int left : lefts) {
        for (int top : tops) {
            const QRect place = MovedOnto(QRect(QPoint(left, top), stored.size()), available);
            // Measured after the move, which can push a place back over a button.
            const long long covered = CoveredArea(place, buttons);
            const int distance = Distance(place, onScreen);
            if (covered < bestCovered || (covered == bestCovered && distance < bestDistance)) {
                best = place;
                bestCovered = covered;
                bestDistance = distance;
            }
        }
    }
    return best;
}

void PlaceTipWindow(QWidget* tipWindow, const QWidget* beside)
{
    const WindowRow& row = TipsWindowLayout();
    const QRect stored = TwipsRect(row.left, row.top, row.width, row.height);
    const QScreen* screen = tipWindow->screen();
    if (!beside || !screen) {
        PlaceClientArea(tipWindow, stored);
        return;
    }
    std::vector<QRect> buttons;
    for (const QAbstractButton* button : beside->findChildren<QAbstractButton*>()) {
        // Asks whether the button would show once its window does, so this also works before that
        // window is shown. Global coordinates match the screen geometry used below.
        if (button->isVisibleTo(beside))
            buttons.emplace_back(button->mapToGlobal(QPoint(0, 0)), button->size());
    }
    tipWindow->setGeometry(HintPlace(stored, buttons, screen->availableGeometry()));
}

} // namespace rivo
