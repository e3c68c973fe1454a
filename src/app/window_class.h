// The window's class on X11 (WM_CLASS), by which docks and task bars match the window with the
// desktop entry that started it and show that entry's icon.
#pragma once

// Names the window whose GL context is current: instance "planets", class PLANETS_WM_CLASS
// ("Planets"). freeglut sets no WM_CLASS of its own. Does nothing off X11.
void nameWindowClass();
