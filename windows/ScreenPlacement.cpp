// SPDX-FileCopyrightText: 2026 The Rivo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScreenPlacement.h"

#include <QScreen>
#include <QWidget>

namespace rivo {

QRect MovedOnto(const QRect& area, const QRect& available)
{
    QRect moved = area;
    if (moved.right() > available.right())
        moved.moveRight(available.right());
    if (moved.bottom() > available.bottom())
        moved.moveBottom(available.bottom());
    if (moved.left() < available.left())
        moved.moveLeft(available.left());
    if (moved.top() < available.top())
        moved.moveTop(available.top());
    return moved;
}

void PlaceClientArea(QWidget* window, const QRect& client)
{
    // setGeometry places the client area; move() would place the frame.
    const QScreen* screen = window->screen();
    const QRect placed = screen ? MovedOnto(client, screen->availableGeometry()) : client;
    window->setGeometry(placed);
}

} // namespace rivo
