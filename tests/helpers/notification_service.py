"""A stand-in for the desktop's notification service on a private session bus.

Owns org.freedesktop.Notifications, answers Notify with a fresh id and writes
each call's arguments as a JSON line to the file named first. Then it plays
the user: it clicks a note that is not the caller's, and then the caller's own.
"""
import json
import sys

from gi.repository import Gio, GLib

INTERFACE = """<node><interface name="org.freedesktop.Notifications">
<method name="Notify"><arg type="s" direction="in"/><arg type="u" direction="in"/>
<arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="s" direction="in"/>
<arg type="as" direction="in"/><arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
<arg type="u" direction="out"/></method>
<signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
</interface></node>"""
PATH = "/org/freedesktop/Notifications"
NAME = "org.freedesktop.Notifications"

log = open(sys.argv[1], "w", encoding="utf-8")
ids = iter(range(100, 1000))


def call(connection, _sender, path, interface, method, parameters, invocation):
    app, _replaces, icon, summary, body, actions, hints, timeout = parameters.unpack()
    note = next(ids)
    log.write(json.dumps({"app": app, "icon": icon, "summary": summary, "body": body,
                          "actions": actions, "timeout": timeout, "id": note}) + "\n")
    log.flush()
    invocation.return_value(GLib.Variant("(u)", (note,)))

    def click():
        for clicked in ((note + 5000, "default"), (note, "other"), (note, "default")):
            connection.emit_signal(None, path, interface, "ActionInvoked", GLib.Variant("(us)", clicked))
        return False

    GLib.timeout_add(50, click)


def acquired(connection, _name):
    node = Gio.DBusNodeInfo.new_for_xml(INTERFACE)
    connection.register_object(PATH, node.interfaces[0], call, None, None)


Gio.bus_own_name(Gio.BusType.SESSION, NAME, Gio.BusNameOwnerFlags.NONE, acquired, None, None)
GLib.MainLoop().run()
