#!/usr/bin/python3
# Another program holding a key on the root window, as a desktop's
# shortcut does (XGrabKey with any modifiers): OUT/ready once it holds
# it, and "press" added to OUT/presses.txt for each press it gets.
#   key-grabber.py KEYSYM OUT
import ctypes
import os
import sys

x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XStringToKeysym.restype = ctypes.c_ulong
x.XStringToKeysym.argtypes = [ctypes.c_char_p]
x.XKeysymToKeycode.restype = ctypes.c_ubyte
x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XGrabKey.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                       ctypes.c_int]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]

ANY_MODIFIER = 1 << 15
GRAB_MODE_ASYNC = 1
KEY_PRESS = 2

keysym, out = sys.argv[1], sys.argv[2]
display = x.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
keycode = x.XKeysymToKeycode(display, x.XStringToKeysym(keysym.encode()))
if keycode == 0:
    sys.exit("no key for " + keysym)
x.XGrabKey(display, keycode, ANY_MODIFIER, x.XDefaultRootWindow(display), 0, GRAB_MODE_ASYNC, GRAB_MODE_ASYNC)
x.XSync(display, 0)
open(os.path.join(out, "ready"), "w").close()
event = ctypes.create_string_buffer(192)  # an XEvent; its first int is the type
with open(os.path.join(out, "presses.txt"), "a") as presses:
    while True:
        x.XNextEvent(display, event)
        if ctypes.cast(event, ctypes.POINTER(ctypes.c_int))[0] == KEY_PRESS:
            presses.write("press\n")
            presses.flush()
