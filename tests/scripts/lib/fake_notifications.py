#!/usr/bin/python3
"""A stand-in for the desktop's notification service on a private session
bus: owns org.freedesktop.Notifications, answers Notify like a real server
and writes each notice it receives as one JSON line to the file given.

    fake_notifications.py RECEIVED_FILE
"""
import json
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"


class Notifications(dbus.service.Object):
    def __init__(self, bus, received):
        super().__init__(bus, PATH)
        self.received = received
        self.last_id = 0

    @dbus.service.method(NAME, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app_name, replaces_id, app_icon, summary, body, actions, hints, timeout):
        self.last_id += 1
        with open(self.received, "a", encoding="utf-8") as out:
            out.write(json.dumps({"app_name": str(app_name), "replaces_id": int(replaces_id),
                                  "app_icon": str(app_icon), "summary": str(summary),
                                  "body": str(body), "id": self.last_id}) + "\n")
        return self.last_id

    @dbus.service.method(NAME, out_signature="as")
    def GetCapabilities(self):
        return ["body"]

    @dbus.service.method(NAME, out_signature="ssss")
    def GetServerInformation(self):
        return ("fake-notifications", "kolt-tests", "1", "1.2")

    @dbus.service.method(NAME, in_signature="u")
    def CloseNotification(self, notification_id):
        pass


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    service = Notifications(bus, sys.argv[1])
    name = dbus.service.BusName(NAME, bus, do_not_queue=True)  # noqa: F841 (kept alive)
    print("ready", flush=True)
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
