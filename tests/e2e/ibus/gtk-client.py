#!/usr/bin/python3
# A GTK 3 window with a text entry and a password entry, typed into through
# IBus (GTK_IM_MODULE=ibus) by the end-to-end test. Each entry's text is
# written to OUT/<name>.txt whenever it changes, and its place on the
# screen to OUT/<name>.geometry ("x y width height") once shown.
#   gtk-client.py OUT
import os
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import GLib, Gtk  # noqa: E402

out = sys.argv[1]


def write(name, text):
    path = os.path.join(out, name)
    with open(path + ".part", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(path + ".part", path)


def watch(entry, name):
    entry.connect("changed", lambda e: write(name + ".txt", e.get_text()))


def placed(widget, name):
    origin = widget.get_window().get_origin()
    x, y = origin[-2], origin[-1]
    a = widget.get_allocation()
    write(name + ".geometry", "%d %d %d %d" % (x + a.x, y + a.y, a.width, a.height))


def shown(*_):
    placed(text, "text")
    placed(password, "password")
    write("ready", str(os.getpid()))
    return False


window = Gtk.Window(title="Pellavine IBus test (GTK)")
window.connect("destroy", Gtk.main_quit)
box = Gtk.Box(orientation=Gtk.Orientation.VERTICAL, spacing=8)
text = Gtk.Entry()
text.set_width_chars(60)
password = Gtk.Entry()
password.set_visibility(False)
password.set_input_purpose(Gtk.InputPurpose.PASSWORD)
box.pack_start(text, False, False, 0)
box.pack_start(password, False, False, 0)
window.add(box)
watch(text, "text")
watch(password, "password")
window.connect("map-event", lambda *_: GLib.idle_add(shown))
window.show_all()
text.grab_focus()
Gtk.main()
