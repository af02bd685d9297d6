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
  atspi_client.py type PID LABEL TEXT
      writes TEXT into the field that the static text LABEL labels
  atspi_client.py edit PID LABEL
      edits the field that LABEL labels with offsets out of range and a
      huge text, printing the text (or its length) after each step
  atspi_client.py table PID NAME
      reads the table (or list) of that name: its size, each cell as
      "row R of N, column NAME: TEXT", then selects the second row through
      the table and prints the selected rows and the selection's count
  atspi_client.py repair PID FILE FOLDER
      repairs a file through the reader alone: the file typed into the file
      dialog's field named "File name:", the buttons pressed by their
      actions, the folder typed into the folder dialog's "Folder:" field;
      prints each step, then each row's status cell ("row R of N, column
      NAME: TEXT") and the completion message

Lines are tab-separated. The program is found by its process id among the
applications of the desktop. Every wait lasts until what it waits for
comes, or PATIENCE seconds: far above what a loaded machine takes.
"""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402
import pyatspi  # noqa: E402

PATIENCE = 300

WATCHED = ("focus:", "object:state-changed", "object:property-change", "object:children-changed")
STATES = (("focused", pyatspi.STATE_FOCUSED), ("selected", pyatspi.STATE_SELECTED),
          ("showing", pyatspi.STATE_SHOWING), ("enabled", pyatspi.STATE_ENABLED),
          ("default", pyatspi.STATE_IS_DEFAULT))


def find_app(pid):
    deadline = time.time() + PATIENCE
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
    except GLib.Error as e:
        # Read as no value; why goes to the output, for a failed test to show.
        print("value not read: %s" % e.message, file=sys.stderr, flush=True)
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
    # The program hears of the new listener from the registry, which told it
    # before it answered the registration; a question to the program is
    # answered after the program took in what came before it on the bus.
    # Once answered, the program sends the events listened for: "ready".
    Atspi.Accessible.get_attributes(app)
    line("ready")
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


def find(acc, match, depth=0):
    """The first object under acc (itself included) that matches."""
    if acc is None or depth > 40:
        return None
    try:
        acc.clear_cache()
        if match(acc):
            return acc
        for i in range(acc.childCount):
            found = find(acc.getChildAtIndex(i), match, depth + 1)
            if found is not None:
                return found
    except GLib.Error:
        pass
    return None


def wait_for(app, match, seconds=PATIENCE):
    deadline = time.time() + seconds
    while time.time() < deadline:
        found = find(app, match)
        if found is not None:
            return found
        time.sleep(0.2)
    return None


def showing(acc):
    return acc.getState().contains(pyatspi.STATE_SHOWING)


def is_(role, name):
    return lambda acc: acc.getRoleName() == role and acc.name == name and showing(acc)


def text_of(acc):
    text = acc.get_text_iface()
    return Atspi.Text.get_text(text, 0, -1) if text is not None else None


def labelled(label):
    """An editable field whose label (its labelled-by relation) reads label."""
    def match(acc):
        if acc.get_editable_text_iface() is None or not showing(acc):
            return False
        for relation in acc.get_relation_set():
            if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY and \
                    text_of(relation.get_target(0)) == label:
                return True
        return False
    return match


def press(app, dialog, role, name):
    button = find(dialog, is_(role, name)) if dialog is not None else None
    action = button.get_action_iface() if button is not None else None
    if action is None or action.get_n_actions() < 1:
        line("no action", role, name)
        return False
    line("press", name, action.get_action_name(0), action.do_action(0))
    return True


def type_into(app, dialog, label, text):
    field = find(dialog, labelled(label)) if dialog is not None else None
    if field is None:
        line("no field labelled", label)
        return False
    line("type", label, Atspi.EditableText.set_text_contents(field.get_editable_text_iface(), text))
    return True


def cmd_type(pid, label, text):
    app = find_app(pid)
    return 0 if app is not None and type_into(app, app, label, text) else 1


def cmd_edit(pid, label):
    app = find_app(pid)
    field = find(app, labelled(label)) if app is not None else None
    if field is None:
        line("no field labelled", label)
        return 1
    editable, text = field.get_editable_text_iface(), field.get_text_iface()
    Atspi.EditableText.insert_text(editable, 1000, "!", 1)
    line("insert past the end", Atspi.Text.get_text(text, 0, 1000))
    Atspi.EditableText.delete_text(editable, 5, 2)
    line("delete backwards", Atspi.Text.get_text(text, 0, -1))
    word = Atspi.Text.get_string_at_offset(text, 99, Atspi.TextGranularity.WORD)
    line("word past the end", word.content, word.start_offset, word.end_offset)
    Atspi.EditableText.set_text_contents(editable, "x" * 100000)
    line("huge", Atspi.Text.get_character_count(text))
    Atspi.EditableText.delete_text(editable, 0, -1)
    line("delete all", Atspi.Text.get_text(text, 0, -1))
    return 0


def read_table(table):
    grid = table.get_table_iface()
    rows, columns = grid.get_n_rows(), grid.get_n_columns()
    names = [grid.get_column_description(c) for c in range(columns)]
    for row in range(rows):
        for column in range(columns):
            cell = grid.get_accessible_at(row, column)
            if cell is None:
                continue
            place = Atspi.TableCell.get_position(cell)
            line("row %d of %d, column %s: %s" % (place.row + 1, rows, names[place.column], text_of(cell)))


def cmd_table(pid, name):
    app = find_app(pid)
    table = find(app, lambda acc: acc.get_table_iface() is not None and acc.name == name) if app else None
    if table is None:
        line("no table", name)
        return 1
    grid = table.get_table_iface()
    line("size", grid.get_n_rows(), grid.get_n_columns())
    read_table(table)
    line("select", grid.add_row_selection(1))
    line("selected", ",".join(str(r) for r in grid.get_selected_rows()),
         table.get_selection_iface().get_n_selected_children())
    return 0


def cmd_repair(pid, file, folder):
    app = find_app(pid)
    if app is None:
        print("no application of process %d" % pid, file=sys.stderr)
        return 1
    dialog = wait_for(app, is_("dialog", "Select file(s) to repair"))
    if not type_into(app, dialog, "File name:", file) or not press(app, dialog, "push button", "Open"):
        return 1
    frame = wait_for(app, lambda acc: acc.getRoleName() == "frame" and acc.name.startswith("Taviro for PDF Repair"))
    if wait_for(frame, lambda acc: acc.getRoleName() == "list item" and acc.name.endswith(file)) is None:
        line("not listed", file)
        return 1
    if not press(app, frame, "push button", "Repair"):
        return 1
    dialog = wait_for(app, is_("dialog", "Browse For Folder"))
    if not type_into(app, dialog, "Folder:", folder) or not press(app, dialog, "push button", "OK"):
        return 1
    done = wait_for(app, lambda acc: acc.getRoleName() == "dialog" and acc.name == "Taviro for PDF Repair")
    if done is None:
        line("no completion message")
        return 1
    read_table(find(frame, lambda acc: acc.getRoleName() == "table"))
    for i in range(done.childCount):
        child = done.getChildAtIndex(i)
        if child.getRoleName() == "label":
            line("message", text_of(child))
    press(app, done, "push button", "OK")
    return 0


def main(argv):
    if len(argv) >= 3 and argv[1] == "tree":
        return cmd_tree(int(argv[2]))
    if len(argv) >= 4 and argv[1] == "events":
        return cmd_events(int(argv[2]), float(argv[3]))
    if len(argv) >= 5 and argv[1] == "press":
        return cmd_press(int(argv[2]), argv[3], argv[4])
    if len(argv) >= 5 and argv[1] == "type":
        return cmd_type(int(argv[2]), argv[3], argv[4])
    if len(argv) >= 4 and argv[1] == "edit":
        return cmd_edit(int(argv[2]), argv[3])
    if len(argv) >= 4 and argv[1] == "table":
        return cmd_table(int(argv[2]), argv[3])
    if len(argv) >= 5 and argv[1] == "repair":
        return cmd_repair(int(argv[2]), argv[3], argv[4])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
