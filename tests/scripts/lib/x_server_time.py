"""Prints the X server's time now, in milliseconds as events carry it: what
a launcher puts after "_TIME" in the startup id of a program it starts, the
time of the click that started it.

Asks as toolkits do: a property changed on a window of its own, whose
PropertyNotify carries the server's time. Uses the X library through ctypes."""
import ctypes
import ctypes.util
import sys

PROPERTY_CHANGE_MASK = 1 << 22
XA_STRING = 31
PROP_MODE_REPLACE = 0

x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XCreateSimpleWindow.restype = ctypes.c_ulong
x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + [ctypes.c_uint] * 3 + [
    ctypes.c_ulong] * 2
x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                              ctypes.c_int, ctypes.c_char_p, ctypes.c_int]
x.XWindowEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long, ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]

display = x.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
window = x.XCreateSimpleWindow(display, x.XDefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0)
x.XSelectInput(display, window, PROPERTY_CHANGE_MASK)
x.XChangeProperty(display, window, x.XInternAtom(display, b"KOLT_SERVER_TIME", 0), XA_STRING, 8,
                  PROP_MODE_REPLACE, b"", 0)
# An XEvent is 24 longs; a PropertyNotify's time is its seventh (after type,
# serial, send_event, display, window and atom).
event = (ctypes.c_long * 24)()
x.XWindowEvent(display, window, PROPERTY_CHANGE_MASK, event)
print(event[6] & 0xFFFFFFFF)
x.XCloseDisplay(display)
