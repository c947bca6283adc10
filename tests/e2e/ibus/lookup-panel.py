#!/usr/bin/python3
# A panel of the test's own in place of IBus's: it owns the panel's bus
# name and writes what the engine shows to OUT/lookup.txt (the lookup
# table's words, one a line) and OUT/label.txt (the auxiliary text).
#   lookup-panel.py OUT
import os
import sys

import gi

gi.require_version("IBus", "1.0")
from gi.repository import GLib, IBus  # noqa: E402

out = sys.argv[1]


def write(name, lines):
    path = os.path.join(out, name)
    with open(path + ".part", "w", encoding="utf-8") as f:
        f.write("".join(line + "\n" for line in lines))
    os.replace(path + ".part", path)


class Panel(IBus.PanelService):
    def do_update_lookup_table(self, table, visible):
        words = []
        if visible:
            words = [table.get_candidate(i).get_text() for i in range(table.get_number_of_candidates())]
        write("lookup.txt", words)

    def do_hide_lookup_table(self):
        write("lookup.txt", [])

    def do_update_auxiliary_text(self, text, visible):
        write("label.txt", [text.get_text()] if visible else [])

    def do_hide_auxiliary_text(self):
        write("label.txt", [])


IBus.init()
bus = IBus.Bus()
if not bus.is_connected():
    sys.exit("lookup-panel: no ibus-daemon")
panel = Panel(connection=bus.get_connection(), object_path=IBus.PATH_PANEL)
bus.request_name(IBus.SERVICE_PANEL, 0)
write("lookup.txt", [])
write("label.txt", [])
write("panel-ready", [str(os.getpid())])
bus.connect("disconnected", lambda *_: loop.quit())
loop = GLib.MainLoop()
loop.run()
