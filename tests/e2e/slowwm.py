#!/usr/bin/env python3
"""A window manager that takes its time: each window is mapped DELAY seconds after
the program asked for it, as a busy desktop does on a first start. Moves and resizes
are granted at once. Runs until killed.

Usage: slowwm.py [DELAY]
"""
import ctypes
import ctypes.util
import sys
import time

x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x11.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]

MapRequest = 20
ConfigureRequest = 23
SubstructureRedirectMask = 1 << 20


class MapRequestEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("parent", ctypes.c_ulong), ("window", ctypes.c_ulong)]


class ConfigureRequestEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("parent", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("x", ctypes.c_int), ("y", ctypes.c_int),
                ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("above", ctypes.c_ulong),
                ("detail", ctypes.c_int), ("value_mask", ctypes.c_ulong)]


class WindowChanges(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int),
                ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("sibling", ctypes.c_ulong),
                ("stack_mode", ctypes.c_int)]


class Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("map", MapRequestEvent),
                ("configure", ConfigureRequestEvent), ("pad", ctypes.c_long * 24)]


x11.XConfigureWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_uint,
                                 ctypes.POINTER(WindowChanges)]

delay = float(sys.argv[1]) if len(sys.argv) > 1 else 0.5
display = x11.XOpenDisplay(None)
if not display:
    sys.exit("slowwm: no display")
x11.XSelectInput(display, x11.XDefaultRootWindow(display), SubstructureRedirectMask)
x11.XSync(display, 0)
print("ready", flush=True)
event = Event()
while True:
    x11.XNextEvent(display, ctypes.byref(event))
    if event.type == MapRequest:
        time.sleep(delay)
        x11.XMapWindow(display, event.map.window)
    elif event.type == ConfigureRequest:
        c = event.configure
        changes = WindowChanges(c.x, c.y, c.width, c.height, c.border_width, c.above, c.detail)
        x11.XConfigureWindow(display, c.window, c.value_mask & 0x7F, ctypes.byref(changes))
    x11.XFlush(display)
