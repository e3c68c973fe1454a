#include "app/window_names.h"

#if defined(PLANETS_X11)
#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstring>
#include <initializer_list>
#include <thread>

namespace {

// ICCCM 4.1.4: a client that withdraws a window must wait for the window manager to remove
// WM_STATE, or set it to Withdrawn, before mapping it again. Without a window manager there is
// no WM_STATE and nothing to wait for. A manager that never answers is waited for 2 s at most.
void waitUntilWithdrawn(Display* display, Window window) {
    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    constexpr long withdrawnState = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (;;) {
        XSync(display, False);
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const bool read = XGetWindowProperty(display, window, wmState, 0, 1, False, wmState, &type,
                                             &format, &count, &after, &data) == Success;
        long state = withdrawnState;
        if (read && data != nullptr && format == 32 && count == 1)
            state = *reinterpret_cast<long*>(data); // format 32 comes as longs, whatever their size
        if (data != nullptr)
            XFree(data);
        if (!read || type == None || state == withdrawnState ||
            std::chrono::steady_clock::now() > deadline)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// argv[0] is bytes, most often UTF-8. When it is, the title goes out in the two forms that
// window managers read: EWMH's _NET_WM_NAME, and ICCCM's WM_NAME as Latin-1 (STRING) where that
// holds it, compound text where it does not. Bytes that are not UTF-8 keep freeglut's title.
void setTitle(Display* display, Window window, const char* title) {
    char* list[] = {const_cast<char*>(title)}; // Xlib takes char**, and copies the text
    XTextProperty text{};
    if (Xutf8TextListToTextProperty(display, list, 1, XStdICCTextStyle, &text) != Success)
        return;
    XSetWMName(display, window, &text);
    XSetWMIconName(display, window, &text);
    XFree(text.value);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const auto* bytes = reinterpret_cast<const unsigned char*>(title);
    const int length = static_cast<int>(std::strlen(title));
    for (const char* name : {"_NET_WM_NAME", "_NET_WM_ICON_NAME"})
        XChangeProperty(display, window, XInternAtom(display, name, False), utf8, 8,
                        PropModeReplace, bytes, length);
}

} // namespace

void nameWindow(const char* title) {
    // GLUT gives no handle of its window, but its context is current on it, and on X11 the
    // context's drawable is the top-level window itself.
    Display* const display = glXGetCurrentDisplay();
    const GLXDrawable window = glXGetCurrentDrawable();
    if (display == nullptr || window == 0)
        return;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) == 0)
        return;

    // freeglut maps the window inside glutCreateWindow, before anyone can name its class, and a
    // window manager reads a window's properties as it leaves the Withdrawn state (ICCCM 4.1.2):
    // a class set later is not seen. So the window is withdrawn, named, and mapped again, which
    // a window manager takes as a new window. It has drawn nothing yet.
    XWithdrawWindow(display, window, XScreenNumberOfScreen(attributes.screen));
    waitUntilWithdrawn(display, window);

    char instance[] = "planets"; // Xlib takes the strings as char*, and copies them
    char windowClass[] = PLANETS_WM_CLASS;
    XClassHint hint{instance, windowClass};
    XSetClassHint(display, window, &hint);
    setTitle(display, window, title);

    XMapWindow(display, window);
    XFlush(display);
}
#else
void nameWindow(const char*) {}
#endif
