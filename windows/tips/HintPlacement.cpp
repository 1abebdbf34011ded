// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "HintPlacement.h"

#include "TipsWindowLayout.h"

#include "windows/LayoutUnits.h"
#include "windows/ScreenPlacement.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QWidget>

#include <cstdlib>
#include <vector>

namespace rivo {

namespace {

// The pixels two rectangles share. Rectangles that only touch share none, and an empty one, such
// as a missing caller, adds 0.
long long Area(const QRect& a, const QRect& b)
{
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : static_cast<long long>(common.width()) * common.height();
}

// How much of the window a place hides: the area of its controls covered,
// any of the control the hint is about counting more than all the rest.
long long Covered(const QRect& place, const HintedWindow& beside)
{
    // Overlapping controls are each counted in full, so the sum ranks places and is not an exact
    // area.
    long long area = 0;
    for (const QRect& control : beside.controls)
        area += Area(place, control);
    // One covered pixel of the caller outweighs a billion of other controls: 10 caller pixels
    // score 10,000,000,000, while 500,000 pixels elsewhere score 500,000.
    constexpr long long CallerWeight = 1'000'000'000;
    return area + CallerWeight * Area(place, beside.caller);
}

int Distance(const QRect& a, const QRect& b)
{
    return std::abs(a.left() - b.left()) + std::abs(a.top() - b.top());
}

struct Choice {
    QRect place;
    long long covered = 0;
    int distance = 0;
};

// The candidate covering least, the nearest to `stored` among equals.
Choice Best(const std::vector<QRect>& candidates, const QRect& stored, const HintedWindow& beside, const QRect& available)
{
    // The stored place is the first best, at distance 0. The comparisons below are strict, so an
    // equally good candidate can't displace it, and among full ties the earlier candidate stays.
    const QRect onScreen = MovedOnto(stored, available);
    Choice best{onScreen, Covered(onScreen, beside), 0};
    for (const QRect& candidate : candidates) {
        // Scored after the move, since pushing a candidate back onto the screen can make it cover
        // a control it was clear of.
        const QRect place = MovedOnto(candidate, available);
        const Choice choice{place, Covered(place, beside), Distance(place, onScreen)};
        if (choice.covered < best.covered || (choice.covered == best.covered && choice.distance < best.distance))
            best = choice;
    }
    return best;
}

} // namespace

QRect HintPlace(const QRect& stored, const HintedWindow& beside, const QRect& available)
{
    // Each edge the hint may rest against: its own place, or touching a
    // control or the window from any side.
    std::vector<QRect> edges(beside.controls.begin(), beside.controls.end());
    edges.push_back(beside.frame);
    if (!beside.caller.isEmpty())
        edges.push_back(beside.caller);
    // With the stored left and top in the lists, the hint can also shift along one axis alone.
    std::vector<int> lefts = {stored.left()};
    std::vector<int> tops = {stored.top()};
    for (const QRect& edge : edges) {
        // QRect::right() is left + width - 1, hence the + 1. For a control at left 100, 50 wide,
        // and a hint 200 wide, the lefts are 150 and -100, both touching it without overlap.
        lefts.push_back(edge.right() + 1);
        lefts.push_back(edge.left() - stored.width());
        tops.push_back(edge.bottom() + 1);
        tops.push_back(edge.top() - stored.height());
    }
    // Every left is paired with every top: 22 edges give 45 of each, so 2025 candidates, each
    // measured against all controls.
    std::vector<QRect> candidates;
    for (int left : lefts)
        for (int top : tops)
            candidates.emplace_back(QPoint(left, top), stored.size());
    const Choice clear = Best(candidates, stored, beside, available);
    if (clear.covered == 0)
        return clear.place;

    // No room: beside the window, each side's place moved onto the screen.
    const QRect& frame = beside.frame;
    // These line up with the frame's own left or top edge, which the grid above does not add.
    // Below comes first and is the reference for distance, so it wins ties.
    const std::vector<QRect> sides = {
        QRect(QPoint(frame.left(), frame.bottom() + 1), stored.size()),
        QRect(QPoint(frame.left(), frame.top() - stored.height()), stored.size()),
        QRect(QPoint(frame.right() + 1, frame.top()), stored.size()),
        QRect(QPoint(frame.left() - stored.width(), frame.top()), stored.size()),
    };
    const Choice side = Best(sides, sides.front(), beside, available);
    return side.covered < clear.covered ? side.place : clear.place;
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
    const auto onScreen = [](const QWidget* widget) { return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()); };
    std::vector<QRect> controls;
    const QRect frame = beside->frameGeometry();
    const QRect client = beside->geometry();
    // The strip between frame top and client top is the title bar; a window without one adds
    // nothing.
    if (client.top() > frame.top())
        controls.emplace_back(frame.left(), frame.top(), frame.width(), client.top() - frame.top());
    for (const QWidget* control : beside->findChildren<QWidget*>()) {
        const bool counts = qobject_cast<const QAbstractButton*>(control) || qobject_cast<const QLineEdit*>(control)
                            || qobject_cast<const QComboBox*>(control) || qobject_cast<const QMenuBar*>(control)
                            || (qobject_cast<const QLabel*>(control) && !static_cast<const QLabel*>(control)->text().isEmpty());
        // isVisibleTo leaves out controls on hidden pages yet works before the window itself is
        // shown; the window() test drops those of child dialogs.
        if (counts && control->window() == beside && control->isVisibleTo(beside))
            controls.push_back(onScreen(control));
    }
    // The control the hint is about is the one that has the focus.
    const QWidget* caller = beside->focusWidget();
    // The span in hinted points into the local vector, which must not change until HintPlace
    // returns.
    const HintedWindow hinted{frame, controls, caller && caller->isVisible() ? onScreen(caller) : QRect()};
    const QRect placed = HintPlace(stored, hinted, screen->availableGeometry());
    tipWindow->setGeometry(placed);
}

} // namespace rivo
