#!/usr/bin/python3
"""A screen reader's view of a program, for the tests: reads its AT-SPI tree,
prints its events and runs an object's action.

  atspi_client.py tree PID
      one line per object: depth, role, name, value text, states
  atspi_client.py events PID SECONDS
      one line per event as it comes: type, detail, role, name, value text
      ("ready" once listening)
  atspi_client.py press PID ROLE NAME
      runs the first action of the first object of that role and name

Lines are tab-separated. The program is found by its process id among the
applications of the desktop (waits up to ten seconds for it).
"""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402
import pyatspi  # noqa: E402

WATCHED = ("focus:", "object:state-changed", "object:property-change", "object:children-changed")
STATES = (("focused", pyatspi.STATE_FOCUSED), ("selected", pyatspi.STATE_SELECTED),
          ("showing", pyatspi.STATE_SHOWING), ("enabled", pyatspi.STATE_ENABLED))


def find_app(pid):
    deadline = time.time() + 10
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == pid:
                    return app
            except GLib.Error:
                pass
        time.sleep(0.2)
    return None


def value_text(acc):
    try:
        value = acc.get_value_iface()
        return Atspi.Value.get_text(value) or "" if value is not None else ""
    except GLib.Error:
        return ""


def states(acc):
    try:
        set_ = acc.getState()
    except GLib.Error:
        return "defunct"
    return ",".join(name for name, state in STATES if set_.contains(state))


def clean(text):
    return (text or "").replace("\t", " ").replace("\n", " ")


def line(*fields):
    print("\t".join(clean(str(f)) for f in fields), flush=True)


def walk(acc, depth, out):
    if acc is None or depth > 40:
        return
    try:
        acc.clear_cache()
        role, name = acc.getRoleName(), acc.name
    except GLib.Error:
        return
    out(depth, role, name, value_text(acc), states(acc))
    for i in range(acc.childCount):
        walk(acc.getChildAtIndex(i), depth + 1, out)


def cmd_tree(pid):
    app = find_app(pid)
    if app is None:
        print("no application of process %d" % pid, file=sys.stderr)
        return 1
    walk(app, 0, line)
    return 0


def cmd_events(pid, seconds):
    app = find_app(pid)
    if app is None:
        print("no application of process %d" % pid, file=sys.stderr)
        return 1
    def on_event(event):
        source = event.source
        try:
            if source is None or source.get_process_id() != pid:
                return
            line(event.type, event.detail1, source.getRoleName(), source.name, value_text(source))
        except GLib.Error:
            pass

    pyatspi.Registry.registerEventListener(on_event, *WATCHED)
    # The program hears of the new listener through the registry: "ready"
    # once that had time to arrive.
    GLib.timeout_add(1000, lambda: line("ready") or False)
    GLib.timeout_add(int(seconds * 1000), lambda: pyatspi.Registry.stop() or False)
    pyatspi.Registry.start()
    return 0


def cmd_press(pid, role, name):
    app = find_app(pid)
    if app is None:
        print("no application of process %d" % pid, file=sys.stderr)
        return 1
    found = []

    def search(acc, depth):
        if acc is None or found or depth > 40:
            return
        try:
            if acc.getRoleName() == role and acc.name == name:
                found.append(acc)
                return
            for i in range(acc.childCount):
                search(acc.getChildAtIndex(i), depth + 1)
        except GLib.Error:
            pass

    search(app, 0)
    if not found:
        print("no %s named %r" % (role, name), file=sys.stderr)
        return 1
    action = found[0].get_action_iface()
    if action is None or action.get_n_actions() < 1:
        print("%r has no action" % name, file=sys.stderr)
        return 1
    line(action.get_action_name(0), action.do_action(0))
    return 0


def main(argv):
    if len(argv) >= 3 and argv[1] == "tree":
        return cmd_tree(int(argv[2]))
    if len(argv) >= 4 and argv[1] == "events":
        return cmd_events(int(argv[2]), float(argv[3]))
    if len(argv) >= 5 and argv[1] == "press":
        return cmd_press(int(argv[2]), argv[3], argv[4])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
