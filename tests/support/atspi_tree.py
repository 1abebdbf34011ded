#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Rivo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""An application's windows as a screen reader reads them, through AT-SPI.

    atspi_tree.py APP dump                 one line per object, indented by depth:
                                           role|name|description|actions|states|x,y,width,height
    atspi_tree.py APP do NAME ACTION       performs ACTION of the first object named NAME
    atspi_tree.py APP focus NAME           gives the first object named NAME the focus
    atspi_tree.py APP text NAME            reads the first object named NAME through
                                           its text interface: role|caret|line at the
                                           caret|whole text
    atspi_tree.py APP listen SECONDS       prints the application's focus and caret
                                           events as they come, for SECONDS:
                                           event|role|name|line at the caret

(showing objects first).

APP is the application's name on the accessibility bus. The application is
waited for up to 10 s; the walk stops after 3000 objects.
"""
import sys
import time

import pyatspi

MAX_OBJECTS = 3000


def find_app(name):
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name and app.childCount > 0:
                return app
        time.sleep(0.1)
    return None


def walk(root):
    seen = 0
    stack = [(root, 0)]
    while stack and seen < MAX_OBJECTS:
        obj, depth = stack.pop()
        seen += 1
        yield obj, depth
        children = [obj.getChildAtIndex(i) for i in range(obj.childCount)]
        for child in reversed(children):
            if child is not None:
                stack.append((child, depth + 1))


def actions(obj):
    try:
        action = obj.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def states(obj):
    wanted = [(pyatspi.STATE_SHOWING, "showing"), (pyatspi.STATE_FOCUSABLE, "focusable"),
              (pyatspi.STATE_FOCUSED, "focused"), (pyatspi.STATE_ACTIVE, "active")]
    held = obj.getState()
    return [name for state, name in wanted if held.contains(state)]


def extents(obj):
    try:
        box = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    except NotImplementedError:
        return ""
    return "%d,%d,%d,%d" % (box.x, box.y, box.width, box.height)


def clean(text):
    return (text or "").replace("\n", "\\n").replace("|", "/")


def named(app, name):
    hidden = None
    for obj, _ in walk(app):
        if obj.name == name:
            if obj.getState().contains(pyatspi.STATE_SHOWING):
                return obj
            hidden = hidden or obj
    return hidden


def line_at_caret(obj):
    text = obj.queryText()
    return text.getTextAtOffset(text.caretOffset, pyatspi.TEXT_BOUNDARY_LINE_START)[0]


def read_text(obj):
    try:
        text = obj.queryText()
    except NotImplementedError:
        print("|".join([obj.getRoleName(), "-1", "", ""]))
        return 0
    print("|".join([obj.getRoleName(), str(text.caretOffset), clean(line_at_caret(obj)),
                    clean(text.getText(0, text.characterCount))]))
    return 0


def listen(app_name, seconds):
    from gi.repository import GLib

    def heard(event):
        source = event.source
        try:
            if source is None or source.getApplication().name != app_name:
                return
            if event.type.startswith("object:state-changed:focused") and not event.detail1:
                return
            line = ""
            if event.type.startswith("object:text-caret-moved"):
                line = line_at_caret(source)
            print("|".join([event.type, source.getRoleName(), clean(source.name), clean(line)]), flush=True)
        except Exception:  # an object gone while its event was on the way
            pass

    pyatspi.Registry.registerEventListener(heard, "object:state-changed:focused", "object:text-caret-moved")
    GLib.timeout_add(int(seconds * 1000), pyatspi.Registry.stop)
    print("listening", flush=True)
    pyatspi.Registry.start()
    return 0


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    app = find_app(sys.argv[1])
    if app is None:
        print("no application named " + sys.argv[1], file=sys.stderr)
        return 1
    command = sys.argv[2]
    if command == "dump":
        for obj, depth in walk(app):
            print("  " * depth + "|".join([obj.getRoleName(), clean(obj.name), clean(obj.description),
                                           ",".join(actions(obj)), ",".join(states(obj)), extents(obj)]))
        return 0
    if command == "listen" and len(sys.argv) >= 4:
        return listen(sys.argv[1], float(sys.argv[3]))
    if command in ("do", "focus", "text") and len(sys.argv) >= 4:
        obj = named(app, sys.argv[3])
        if obj is None:
            print("no object named " + sys.argv[3], file=sys.stderr)
            return 1
        if command == "focus":
            return 0 if obj.queryComponent().grabFocus() else 1
        if command == "text":
            return read_text(obj)
        wanted = sys.argv[4].lower() if len(sys.argv) >= 5 else "press"
        names = [n.lower() for n in actions(obj)]
        if wanted not in names:
            print("no action " + wanted + " on " + sys.argv[3] + ": " + ",".join(names), file=sys.stderr)
            return 1
        return 0 if obj.queryAction().doAction(names.index(wanted)) else 1
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
