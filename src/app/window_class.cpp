#include "app/window_class.h"

#if defined(PLANETS_X11)
#include <GL/glx.h>
#include <X11/Xutil.h>

void nameWindowClass() {
    // GLUT gives no handle of its window, but its context is current on it, and on X11 the
    // context's drawable is the top-level window itself.
    Display* const display = glXGetCurrentDisplay();
    const GLXDrawable window = glXGetCurrentDrawable();
    if (display == nullptr || window == 0)
        return;
    // Xlib takes the strings as char*, and copies them.
    char instance[] = "planets";
    char windowClass[] = PLANETS_WM_CLASS;
    XClassHint hint{instance, windowClass};
    XSetClassHint(display, window, &hint);
}
#else
void nameWindowClass() {}
#endif
