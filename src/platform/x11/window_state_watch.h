// The X11 side of following the window's state, started on the window by the program's map.
#pragma once

#include <X11/Xlib.h>

// Watches window's WM_STATE and _NET_WM_STATE on display, freeglut's own connection, from now on.
// Call it before the window's first map request, so that no word of the window manager's about
// the window can come before the watch.
void watchWindowState(Display* display, Window window);
