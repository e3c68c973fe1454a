// The window's names and icon on X11, set through Xlib just before freeglut maps the window.
#include "platform/window_names.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <initializer_list>
#include <vector>

#include "platform/x11/window_icon.h"
#include "platform/x11/window_state_watch.h"

namespace {

// The title to name the next top-level window with; null when no naming is under way.
const char* pendingTitle = nullptr;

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

void setIcon(Display* display, Window window) {
    // Attention: Xlib takes format 32 as an array of long, whatever long's width, and sends
    // each element's low 32 bits.
    const windowIconPixels icon = windowIcon();
    if (icon.length == 0) // built without it
        return;
    const std::vector<unsigned long> words(icon.data, icon.data + icon.length);
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(words.data()),
                    static_cast<int>(words.size()));
}

bool isTopLevel(Display* display, Window window) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0)
        return false;
    if (children != nullptr)
        XFree(children);
    return parent == root;
}

void nameWindow(Display* display, Window window, const char* title) {
    char instance[] = "planets"; // Xlib takes the strings as char*, and copies them
    char windowClass[] = PLANETS_WM_CLASS;
    XClassHint hint{instance, windowClass};
    XSetClassHint(display, window, &hint);
    setTitle(display, window, title);
    setIcon(display, window);
}

// GLUT's -iconic: the window asks to start minimised (ICCCM's initial_state).
bool startsIconic(Display* display, Window window) {
    XWMHints* hints = XGetWMHints(display, window);
    const bool iconic =
        hints != nullptr && (hints->flags & StateHint) != 0 && hints->initial_state == IconicState;
    if (hints != nullptr)
        XFree(hints);
    return iconic;
}

// freeglut's glutCreateWindow waits, after its map request, for the window's MapNotify; but a
// manager maps a window that starts minimised only when the user restores it. Until then the
// start would hang inside glutCreateWindow: no planets.txt read, its message untold, and a
// close from the manager unheard, as freeglut reads no event meanwhile. So the program puts
// that notice at the head of freeglut's queue itself, marked as not the server's, where the
// wait finds it at once. freeglut takes it later as the map it is; the window stays unviewable,
// and the manager's WM_STATE (window_state.cpp) keeps the motion still until the restore.
void releaseMapWait(Display* display, Window window) {
    XEvent notice{};
    notice.xmap.type = MapNotify;
    notice.xmap.send_event = True;
    notice.xmap.display = display;
    notice.xmap.event = window;
    notice.xmap.window = window;
    XPutBackEvent(display, &notice);
}

} // namespace

// freeglut maps its window inside glutCreateWindow, and a window manager reads the window's
// class and names at that map request (ICCCM 4.1.2, 4.1.4): whatever is set after it is never
// seen by the rules that match windows by class. GLUT gives no way in between, so the program
// defines Xlib's XMapWindow itself. The executable exports it (CMake: --export-dynamic-symbol),
// and the dynamic linker binds every library's call of it to the executable's definition before
// libX11's, as ELF's symbol lookup starts at the executable; the real one is the next definition
// in that order (dlsym's RTLD_NEXT). Only a window mapped while a windowNaming lives is touched,
// and only the first top-level one: the requests that name it, and the one that watches its
// state, go out on the same connection before the map request, so the server, and any manager,
// has them first.
extern "C" int XMapWindow(Display* display, Window window) {
    using mapFunction = int (*)(Display*, Window);
    static const auto libX11Map = reinterpret_cast<mapFunction>(dlsym(RTLD_NEXT, "XMapWindow"));
    if (libX11Map == nullptr) { // cannot be: the program links libX11
        std::fputs("planets: Xlib's XMapWindow not found\n", stderr);
        std::abort();
    }
    if (pendingTitle == nullptr || !isTopLevel(display, window))
        return libX11Map(display, window);
    nameWindow(display, window, pendingTitle);
    pendingTitle = nullptr;
    watchWindowState(display, window);
    const int result = libX11Map(display, window);
    if (startsIconic(display, window))
        releaseMapWait(display, window);
    return result;
}

windowNaming::windowNaming(const char* title) {
    pendingTitle = title;
}

windowNaming::~windowNaming() {
    pendingTitle = nullptr;
}
