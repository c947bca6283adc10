#!/usr/bin/python3
# A GTK 3 window with one text entry, for the on-screen keys to type into.
# Its text goes to OUT/text.txt whenever it changes, and the name of each
# key it is sent is added to OUT/keys.txt (a switch's key must never reach
# it); OUT/ready once it is shown.
#   gtk-entry.py OUT
import os
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402

out = sys.argv[1]


def write(name, text):
    path = os.path.join(out, name)
    with open(path + ".part", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(path + ".part", path)


keys = open(os.path.join(out, "keys.txt"), "a", encoding="utf-8")


def key_pressed(_widget, event):
    keys.write("%s\n" % (Gdk.keyval_name(event.keyval) or "0x%x" % event.keyval))
    keys.flush()
    return False


def shown(*_):
    write("ready", str(os.getpid()))
    return False


window = Gtk.Window(title="Pellavine typing test (GTK)")
window.connect("destroy", Gtk.main_quit)
entry = Gtk.Entry()
entry.set_width_chars(60)
entry.connect("changed", lambda e: write("text.txt", e.get_text()))
entry.connect("key-press-event", key_pressed)
window.add(entry)
window.connect("map-event", lambda *_: GLib.idle_add(shown))
window.show_all()
entry.grab_focus()
Gtk.main()
