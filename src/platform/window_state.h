// Whether the window manager has minimised the program's window, for the managers whose minimise
// GLUT does not report as hidden.
#pragma once

// From now on, calls minimised(true) once the window manager says that the program's window is
// minimised, and minimised(false) once it says that the window is shown again; at once with
// true when it is minimised already. Call it after glutCreateWindow, before the main loop; it is
// called from within the main loop, on its thread. On X11 the manager tells it in the window's
// WM_STATE (Iconic) and EWMH's _NET_WM_STATE (_NET_WM_STATE_HIDDEN); elsewhere GLUT's window
// status says it all, and this never calls.
void followMinimised(void (*minimised)(bool));
