// What a window manager, dock or task bar reads of the window on X11: its class (WM_CLASS), by
// which they match it with the desktop entry that started it, and its title in any language.
#pragma once

// Names the window whose GL context is current: instance "planets", class PLANETS_WM_CLASS
// ("Planets"), and the title, which freeglut writes as Latin-1 only, once more as UTF-8
// (_NET_WM_NAME) and as compound text (WM_NAME). Call it right after glutCreateWindow: it maps
// the window afresh so that a window manager sees the class. Does nothing off X11.
void nameWindow(const char* title);
