// What a window manager, dock or task bar reads of the window on X11: its class (WM_CLASS), by
// which they match it with the desktop entry that started it, its title in any language, and its
// icon. They read them once, when the window first asks to be mapped.
#pragma once

// While one lives, the first top-level window that the program maps gets its names just before
// its map request goes out: instance "planets", class PLANETS_WM_CLASS ("Planets"), the title,
// which freeglut writes as Latin-1 only, once more as UTF-8 (_NET_WM_NAME) and as compound text
// (WM_NAME), and the icon (_NET_WM_ICON). Make one around glutCreateWindow, inside which
// freeglut maps its window. Does nothing off X11.
class windowNaming {
  public:
    explicit windowNaming(const char* title);
    ~windowNaming();
    windowNaming(const windowNaming&) = delete;
    windowNaming& operator=(const windowNaming&) = delete;
};
