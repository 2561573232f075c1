#!/usr/bin/python3
"""Speaks to a tray item over the session bus as a StatusNotifierItem host
does (KDE's, Xfce's, swaybar): the watcher's list of items, an item's
properties, its menu over DBusMenu, and the calls a host makes on a click.

    sni.py items                      one "SERVICE/PATH" line per registered item
    sni.py props ITEM                 the item's properties as one JSON object
    sni.py menu ITEM                  the menu's items, one "ID<TAB>LABEL" line each
    sni.py click ITEM LABEL           clicks the menu item with that label, its
                                      access key's mark left out ("Restore"), as
                                      KDE does
    sni.py call ITEM METHOD X Y       ContextMenu, Activate or SecondaryActivate
    sni.py shows ITEM ICON_DIR        what the item shows, read at one time: its
                                      title, then which badge its 16-pixel icon is
                                      (the ICON_DIR/koltpinger[-STATE]-16.png it
                                      equals: pinging, checking, answered,
                                      unanswered, or "unknown"), then its
                                      tooltip's lines

ITEM is a line of "items". Exits 1 with a message on stderr when the bus
or the item does not answer as a host expects.
"""
import json
import subprocess
import sys
import time

import dbus

WATCHER = "org.kde.StatusNotifierWatcher"
ITEM_IFACE = "org.kde.StatusNotifierItem"
MENU_IFACE = "com.canonical.dbusmenu"
PROPS = "org.freedesktop.DBus.Properties"


def plain(value):
    """D-Bus values as JSON: images as their sizes and a checksum of the bytes."""
    if isinstance(value, dbus.Struct) and len(value) == 3 and isinstance(value[2], dbus.Array) \
            and value[2].signature == "y":
        data = bytes(value[2])
        return {"width": int(value[0]), "height": int(value[1]), "bytes": len(data),
                "sum": sum(data) % 1000003}
    if isinstance(value, (dbus.Array, dbus.Struct, list, tuple)):
        return [plain(v) for v in value]
    if isinstance(value, dbus.Dictionary):
        return {str(k): plain(v) for k, v in value.items()}
    if isinstance(value, dbus.Boolean):
        return bool(value)
    if isinstance(value, (dbus.String, dbus.ObjectPath)):
        return str(value)
    if isinstance(value, (dbus.Int32, dbus.UInt32, dbus.Int64, dbus.UInt64, dbus.Int16, dbus.UInt16, dbus.Byte)):
        return int(value)
    return value


def split_item(item):
    service, _, path = item.partition("/")
    return service, "/" + path


def item_object(bus, item):
    service, path = split_item(item)
    return service, bus.get_object(service, path)


def items(bus):
    watcher = bus.get_object(WATCHER, "/StatusNotifierWatcher")
    for entry in watcher.Get(WATCHER, "RegisteredStatusNotifierItems", dbus_interface=PROPS):
        # Items register as a bus name (the path is then the usual one) or
        # as a full "name/path".
        entry = str(entry)
        print(entry if "/" in entry else entry + "/StatusNotifierItem")


def props(bus, item):
    _, obj = item_object(bus, item)
    print(json.dumps(plain(obj.GetAll(ITEM_IFACE, dbus_interface=PROPS)), sort_keys=True))


def menu_entries(bus, item):
    service, obj = item_object(bus, item)
    menu_path = str(obj.Get(ITEM_IFACE, "Menu", dbus_interface=PROPS))
    menu = bus.get_object(service, menu_path)
    # A host tells the menu it is about to show it, then reads its layout.
    menu.AboutToShow(dbus.Int32(0), dbus_interface=MENU_IFACE)
    _, layout = menu.GetLayout(dbus.Int32(0), dbus.Int32(-1), dbus.Array([], signature="s"),
                               dbus_interface=MENU_IFACE)
    entries = []

    def walk(node):
        node_id, node_props, children = node
        if node_id != 0:
            if node_props.get("type") == "separator":
                label = "-"
            else:
                label = str(node_props.get("label", ""))
            entries.append((int(node_id), label, bool(node_props.get("enabled", True)),
                            bool(node_props.get("visible", True))))
        for child in children:
            walk(child)

    walk(layout)
    return menu, entries


def menu(bus, item):
    _, entries = menu_entries(bus, item)
    for node_id, label, enabled, visible in entries:
        flags = ("" if enabled else " (disabled)") + ("" if visible else " (hidden)")
        print(f"{node_id}\t{label}{flags}")


def without_access_key(label):
    """DBusMenu marks the access key with '_' ("__" is a plain one)."""
    return label.replace("__", "\0").replace("_", "").replace("\0", "_")


def click(bus, item, label):
    menu_object, entries = menu_entries(bus, item)
    for node_id, text, enabled, visible in entries:
        if without_access_key(text) == label and enabled and visible:
            menu_object.Event(dbus.Int32(node_id), "clicked", dbus.String("", variant_level=1),
                              dbus.UInt32(int(time.time())), dbus_interface=MENU_IFACE)
            return
    sys.exit(f"no menu item {label!r} to click among {[e[1] for e in entries]}")


def call(bus, item, method, x, y):
    _, obj = item_object(bus, item)
    obj.get_dbus_method(method, ITEM_IFACE)(dbus.Int32(int(x)), dbus.Int32(int(y)))


def png_argb(path):
    """A PNG's pixels as the item sends them: ARGB, 8 bits each, in rows."""
    rgba = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], check=True,
                          capture_output=True).stdout
    return b"".join(rgba[i + 3:i + 4] + rgba[i:i + 3] for i in range(0, len(rgba), 4))


def same_pixels(a, b):
    """Whether two ARGB images are the same but for rounding: a pixmap keeps
    its colours multiplied by their alpha, which rounds the faint ones."""
    if len(a) != len(b):
        return False
    for i in range(0, len(a), 4):
        if a[i] != b[i]:
            return False
        for c in range(1, 4):
            if abs(a[i + c] * a[i] - b[i + c] * b[i]) > 2 * 255:
                return False
    return True


def shows(bus, item, icon_dir):
    _, obj = item_object(bus, item)
    # One call, so the icon and the tooltip belong together.
    values = obj.GetAll(ITEM_IFACE, dbus_interface=PROPS)
    icon16 = [bytes(image[2]) for image in values["IconPixmap"] if int(image[0]) == 16]
    badge = "unknown"
    for state in ("pinging", "checking", "answered", "unanswered"):
        name = "koltpinger-16.png" if state == "pinging" else f"koltpinger-{state}-16.png"
        if icon16 and same_pixels(icon16[0], png_argb(f"{icon_dir}/{name}")):
            badge = state
    # The tooltip is (icon name, icon pixmaps, title, text); the lines are
    # the title's and then the text's.
    tip = values["ToolTip"]
    lines = str(tip[2]).split("\n") + ([str(tip[3])] if str(tip[3]) else [])
    print("\n".join([str(values["Title"]), badge] + lines))


def main(argv):
    if len(argv) < 2:
        sys.exit(__doc__)
    bus = dbus.SessionBus()
    command, args = argv[1], argv[2:]
    try:
        {"items": items, "props": props, "menu": menu, "click": click, "call": call,
         "shows": shows}[command](bus, *args)
    except dbus.DBusException as e:
        sys.exit(f"{command}: {e.get_dbus_name()}: {e.get_dbus_message()}")


if __name__ == "__main__":
    main(sys.argv)
