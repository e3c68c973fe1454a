// The window manager's minimise on X11, read from the window's properties as they change.
//
// Some managers minimise a window without freeglut hearing it as hidden: mutter keeps the window
// mapped and viewable, Enlightenment and matchbox unmap only its frame, and X sends no
// VisibilityNotify for a window that an ancestor's unmap makes unviewable. Every manager tells
// it in the window's WM_STATE (ICCCM 4.1.3.1), and EWMH managers in _NET_WM_STATE too.
//
// The watch cannot miss a change: PropertyChangeMask is selected on freeglut's own connection
// before the window's first map request, so the server reports every change of those
// properties that any manager makes, and the hook below sees each report as Xlib reads it off
// the connection, whichever call of freeglut's or GL's reads it. A report only asks GLUT for a
// timer of 0 ms, unless one is already asked for; the properties are read when it fires, on the
// main loop's thread, and a report that comes while they are read asks for another reading.
//
// Its cost while shown: nothing a frame. The server is asked only when a property of the window
// has changed, two requests then; no connection, thread or poll of its own.
#include "platform/window_state.h"

// freeglut's own header: X11's GLUT is freeglut, whose GLUT_INIT_STATE this asks for.
#include <GL/freeglut.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xlibint.h> // XESetWireToEvent: Xlib's hook for extensions (Xlib, appendix C)
#include <X11/Xutil.h>

#include "platform/x11/window_state_watch.h"

namespace {

using wireToEvent = Bool (*)(Display*, XEvent*, xEvent*);

Display* watchedDisplay = nullptr;
Window watchedWindow = 0;
Atom wmState = None, netWmState = None, netWmStateHidden = None;
wireToEvent xlibPropertyNotify = nullptr; // Xlib's own conversion, which runs first

void (*tell)(bool) = nullptr;
bool told = false;   // what tell was last given
bool queued = false; // a reading is asked for and has not yet run

bool iconic() {
    unsigned char* data = nullptr;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    // WM_STATE is a state, as a CARD32, and an icon window.
    const bool read = XGetWindowProperty(watchedDisplay, watchedWindow, wmState, 0, 1, False,
                                         wmState, &type, &format, &count, &after, &data) == Success;
    // Attention: Xlib hands format 32 over as an array of long, whatever long's width.
    const bool result = read && data != nullptr && format == 32 && count == 1 &&
                        *reinterpret_cast<const long*>(data) == IconicState;
    if (data != nullptr)
        XFree(data);
    return result;
}

bool hidden() {
    unsigned char* data = nullptr;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    bool result = false;
    // The state is a list of atoms; none of the few a manager sets is lost past its first 64.
    if (XGetWindowProperty(watchedDisplay, watchedWindow, netWmState, 0, 64, False, XA_ATOM, &type,
                           &format, &count, &after, &data) == Success &&
        data != nullptr && format == 32) {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count && !result; ++i)
            result = atoms[i] == netWmStateHidden;
    }
    if (data != nullptr)
        XFree(data);
    return result;
}

void readState(int /*unused*/) {
    queued = false;
    const bool minimised = iconic() || hidden();
    if (minimised != told) {
        told = minimised;
        tell(minimised);
    }
}

// Runs inside whatever Xlib call reads the report: it makes no request of its own there.
Bool onPropertyNotify(Display* display, XEvent* event, xEvent* wire) {
    const Bool converted = xlibPropertyNotify(display, event, wire);
    const XPropertyEvent& change = event->xproperty;
    // freeglut reads the connection once more as it closes, when its timers are gone.
    if (converted != False && display == watchedDisplay && change.window == watchedWindow &&
        (change.atom == wmState || change.atom == netWmState) && tell != nullptr && !queued &&
        glutGet(GLUT_INIT_STATE) != 0) {
        queued = true;
        glutTimerFunc(0, readState, 0);
    }
    return converted;
}

} // namespace

void watchWindowState(Display* display, Window window) {
    watchedDisplay = display;
    watchedWindow = window;
    wmState = XInternAtom(display, "WM_STATE", False);
    netWmState = XInternAtom(display, "_NET_WM_STATE", False);
    netWmStateHidden = XInternAtom(display, "_NET_WM_STATE_HIDDEN", False);
    xlibPropertyNotify = XESetWireToEvent(display, PropertyNotify, onPropertyNotify);
    // Selecting replaces this client's mask on the window: freeglut's own is kept beside it.
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    XSelectInput(display, window, attributes.your_event_mask | PropertyChangeMask);
}

void followMinimised(void (*minimised)(bool)) {
    if (watchedDisplay == nullptr) // no window mapped through the program's map
        return;
    tell = minimised;
    told = false;
    // Whatever changed before now is read here; what changes after it is reported.
    readState(0);
}
