#include "e2e/x_client.h"

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <stdexcept>
#include <thread>

namespace {
constexpr milliseconds pollInterval{15};

// A window can go between two requests about it, when its program ends. Xlib's default handler
// would end the test for that; here the request just fails.
int ignoreError(Display*, XErrorEvent*) {
    // Xlib ignores this value. What matters is that the handler returns, so that the failed call
    // can report failure to its caller.
    return 0;
}

// One channel of an X pixel as 8 bits, whatever the width and place of its mask.
unsigned char channel(unsigned long pixel, unsigned long mask) {
    // Without this the loop below would never end, since a zero mask has no set bit to shift down
    // to.
    if (mask == 0)
        return 0;
    // Brings the lowest bit of the mask to bit 0, moving the pixel along with it. Mask 0xF800
    // becomes 31 after 11 shifts.
    while ((mask & 1) == 0) {
        mask >>= 1;
        pixel >>= 1;
    }
    const unsigned long value = pixel & mask;
    // Scales to 0..255, where adding half the mask rounds to nearest. With mask 31, value 16 gives
    // (4080 + 15) / 31 = 132, and value 31 gives exactly 255.
    return static_cast<unsigned char>((value * 255 + mask / 2) / mask);
}
} // namespace

xClient::xClient(const std::string& displayName) : dpy(XOpenDisplay(displayName.c_str())) {
    if (!dpy)
        throw std::runtime_error("cannot open X display " + displayName);
    // The handler belongs to the whole process, not to this connection, so it also covers other
    // displays opened in the same test.
    XSetErrorHandler(ignoreError);
    int event, error, major, minor;
    if (!XTestQueryExtension(dpy, &event, &error, &major, &minor))
        throw std::runtime_error("the X server has no XTest extension");
}

xClient::~xClient() {
    XCloseDisplay(dpy);
}

// Sleeps for one poll interval whenever time is left, so it belongs after a failed try, as the
// condition of a do-while loop. Such a loop tries at least once, even with a timeout of zero.
bool xClient::timedOut(std::chrono::steady_clock::time_point start, milliseconds timeout) const {
    if (std::chrono::steady_clock::now() - start > timeout)
        return true;
    std::this_thread::sleep_for(pollInterval);
    return false;
}

// Gives the property's type name first and its first string as UTF-8 second. Both are empty if the
// window lacks the property.
std::pair<std::string, std::string> xClient::textPropertyOf(Display* dpy, Window window,
                                                            const char* name) {
    XTextProperty property{};
    if (!XGetTextProperty(dpy, window, &property, XInternAtom(dpy, name, False)))
        return {};
    std::pair<std::string, std::string> typed;
    if (char* type = XGetAtomName(dpy, property.encoding)) {
        typed.first = type;
        XFree(type);
    }
    char** list = nullptr;
    int count = 0;
    // A positive result counts characters that could not be converted. Such text is left out just
    // as on an error, while the type name is still returned.
    if (Xutf8TextPropertyToTextList(dpy, &property, &list, &count) == Success && count > 0)
        typed.second = list[0];
    if (list)
        XFreeStringList(list);
    XFree(property.value);
    return typed;
}

std::pair<std::string, std::string> xClient::windowClassOf(Display* dpy, Window window) {
    XClassHint hint{nullptr, nullptr};
    std::pair<std::string, std::string> names;
    if (XGetClassHint(dpy, window, &hint)) {
        // A std::string must not be built from a null pointer, hence the fallbacks. The names are
        // copied here, before Xlib's buffers are freed.
        names = {hint.res_name ? hint.res_name : "", hint.res_class ? hint.res_class : ""};
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    return names;
}

// XQueryTree lists children from bottom to top, so this is the lowest in stacking order, or 0 if
// there is none.
Window xClient::firstChild(Window window) {
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    Window first = 0;
    if (XQueryTree(dpy, window, &root, &parent, &children, &count)) {
        if (count > 0)
            first = children[0];
        XFree(children);
    }
    return first;
}

// The viewable window of that title among window's descendants: a window manager puts the
// program's window inside a frame of its own.
// mutter 44 on draws its frames in a client of its own, whose windows carry the title of the
// window that they frame.
bool xClient::drawsAFrame(Window window) {
    return windowClass(window).first == "mutter-x11-frames";
}

Window xClient::findWindow(Window window, const std::string& wanted, int depth, bool shownOnly) {
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(dpy, window, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i) {
            if (title(children[i]) == wanted && (!shownOnly || geometry(children[i]).viewable) &&
                !drawsAFrame(children[i]))
                found = children[i];
            else if (depth > 0)
                found = findWindow(children[i], wanted, depth - 1, shownOnly);
        }
        XFree(children);
    }
    return found;
}

std::string xClient::describeWindows(Window window, int depth) {
    std::string text;
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(dpy, window, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i) {
            const windowGeometry g = geometry(children[i]);
            // Indents by level: depth 2 gives 0 spaces, 1 gives 2 and 0 gives 4. The depth must
            // not exceed 2, as a negative count would turn into a huge size.
            text += std::string(static_cast<std::size_t>(4 - 2 * depth), ' ') +
                    std::to_string(children[i]) + " \"" + title(children[i]) + "\" " +
                    std::to_string(g.width) + "x" + std::to_string(g.height) +
                    (g.viewable ? " viewable\n" : " not viewable\n");
            if (depth > 0)
                text += describeWindows(children[i], depth - 1);
        }
        XFree(children);
    }
    return text;
}

Window xClient::waitForWindow(const std::string& wanted, milliseconds timeout, bool shownOnly) {
    const auto start = std::chrono::steady_clock::now();
    do {
        // Depth 2 reaches three levels below the root, which leaves room for a frame and a further
        // container around the program's window.
        if (const Window found = findWindow(DefaultRootWindow(dpy), wanted, 2, shownOnly))
            return found;
    } while (!timedOut(start, timeout));
    return 0;
}

// Waits for either state. A destroyed window counts as not viewable, because geometry reports it
// so.
bool xClient::waitUntilViewable(Window window, bool viewable, milliseconds timeout) {
    const auto start = std::chrono::steady_clock::now();
    do {
        if (geometry(window).viewable == viewable)
            return true;
    } while (!timedOut(start, timeout));
    return false;
}

// The window that `of`'s _NET_SUPPORTING_WM_CHECK property names, or 0.
Window xClient::checkWindow(Window of) {
    const Atom check = XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    Window named = 0;
    // Asks for a single item of type WINDOW. A property of another type yields no items, so the
    // count test rejects it along with a missing one.
    if (XGetWindowProperty(dpy, of, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                           &data) == Success &&
        count == 1 && format == 32)
        named = *reinterpret_cast<Window*>(data);
    if (data)
        XFree(data);
    return named;
}

bool xClient::waitForWindowManager(milliseconds timeout, bool ewmh) {
    // Both phases below measure from this one start, so the timeout covers them together.
    const auto start = std::chrono::steady_clock::now();
    const Window root = DefaultRootWindow(dpy);
    // A manager that has gone leaves the root's property behind, but not its own window, which
    // names itself while it lives.
    while (ewmh) {
        const Window named = checkWindow(root);
        if (named != 0 && checkWindow(named) == named)
            break;
        if (timedOut(start, timeout))
            return false;
    }
    // The manager puts its check window up before it handles any window, and a window mapped
    // in between is never framed nor shown (openbox; on its first start on a system it spends
    // seconds on a font cache there). It is ready once it frames a probe window of ours: one
    // that is not framed soon is given up for a new one.
    for (;;) {
        const Window probe = XCreateSimpleWindow(dpy, root, 0, 0, 10, 10, 0, 0, 0);
        XMapWindow(dpy, probe);
        const auto mapped = std::chrono::steady_clock::now();
        bool framed = false;
        do {
            Window probeRoot, parent, *children = nullptr;
            unsigned count = 0;
            if (XQueryTree(dpy, probe, &probeRoot, &parent, &children, &count)) {
                // A window manager frames a window by giving it a new parent, so any parent but
                // the root means the probe has been taken over.
                framed = parent != root;
                XFree(children);
            }
        } while (!framed && !timedOut(mapped, milliseconds(500)));
        XDestroyWindow(dpy, probe);
        XSync(dpy, False);
        if (framed)
            return true;
        // The whole timeout is only looked at between probes, so it can be overrun by about one
        // probe's time: with 1200 ms, the checks fall near 500, 1000 and 1500 ms, and the last one
        // gives up.
        if (timedOut(start, timeout))
            return false;
    }
}

// Returns the items of a 32-bit property, or an empty vector if it is missing, has another type or
// has another format.
std::vector<unsigned long> xClient::propertyOf(Display* dpy, Window window, const char* name,
                                               const char* type) {
    Atom typeFound = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    // The length is in 32-bit units: far more than any property of the program holds.
    if (XGetWindowProperty(dpy, window, XInternAtom(dpy, name, False), 0, 1L << 24, False,
                           XInternAtom(dpy, type, False), &typeFound, &format, &count, &after,
                           &data) == Success &&
        format == 32 && data != nullptr) {
        // Attention: format 32 arrives as an array of long, whatever long's width.
        const auto* longs = reinterpret_cast<const unsigned long*>(data);
        items.assign(longs, longs + count);
    }
    if (data)
        XFree(data);
    return items;
}

long xClient::wmState(Window window) {
    const std::vector<unsigned long> state = property(window, "WM_STATE", "WM_STATE");
    // The first item is the state itself, such as 3 for iconic. The -1 marks a window without the
    // property, which no real state uses.
    return state.empty() ? -1 : static_cast<long>(state.front());
}

windowGeometry xClient::geometry(Window window) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy, window, &a))
        return {0, 0, 0, 0, false};
    int x = 0, y = 0;
    Window child;
    // The attributes give a position relative to the parent, which may be a frame. Translating the
    // window's own origin gives root coordinates, as movePointer needs.
    XTranslateCoordinates(dpy, window, DefaultRootWindow(dpy), 0, 0, &x, &y, &child);
    return {x, y, a.width, a.height, a.map_state == IsViewable};
}

bool xClient::isDoubleBufferedRgb(Window window) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy, window, &a))
        return false;
    XVisualInfo wanted{};
    wanted.visualid = XVisualIDFromVisual(a.visual);
    int count = 0;
    XVisualInfo* info = XGetVisualInfo(dpy, VisualIDMask, &wanted, &count);
    if (!info)
        return false;
    int doubleBuffer = 0, rgba = 0;
    // glXGetConfig returns 0 on success, so the two values count only if both calls succeeded.
    const bool ok = glXGetConfig(dpy, info, GLX_DOUBLEBUFFER, &doubleBuffer) == 0 &&
                    glXGetConfig(dpy, info, GLX_RGBA, &rgba) == 0;
    XFree(info);
    return ok && doubleBuffer && rgba;
}

picture xClient::grab(Window window) {
    const windowGeometry g = geometry(window);
    picture out;
    XImage* image = XGetImage(dpy, window, 0, 0, static_cast<unsigned>(g.width),
                              static_cast<unsigned>(g.height), AllPlanes, ZPixmap);
    // The request fails if the window has gone, is not viewable or lies partly off the screen. The
    // result then has no pixels.
    if (!image)
        return out;
    // Attention: channel order and width come from the visual's masks, not from a fixed layout.
    out.width = image->width;
    out.height = image->height;
    out.pixels.reserve(static_cast<std::size_t>(out.width) * out.height);
    // Rows go in from the top, so pixel (x, y) is at index y * width + x.
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            out.pixels.push_back({channel(p, image->red_mask), channel(p, image->green_mask),
                                  channel(p, image->blue_mask)});
        }
    XDestroyImage(image);
    return out;
}

// Succeeds at the first picture with a pixel that is not black. A failed grab has no pixels and so
// does not count as drawing, and out is written only on success.
bool xClient::waitForDrawing(Window window, milliseconds timeout, picture& out) {
    return waitForPicture(window, timeout, [&](const picture& p) {
        for (const rgb& c : p.pixels)
            if (!c.isBlack()) {
                out = p;
                return true;
            }
        return false;
    });
}

bool xClient::waitForStill(Window window, milliseconds quiet, milliseconds timeout, picture& out) {
    picture last = grab(window);
    auto since = std::chrono::steady_clock::now();
    return waitForPicture(window, timeout, [&](const picture& p) {
        const auto now = std::chrono::steady_clock::now();
        // Any change restarts the quiet period and becomes the new reference. With quiet at 200 ms
        // and the last change seen at 300 ms, nothing is accepted before 500 ms.
        if (p != last) {
            last = p;
            since = now;
            return false;
        }
        if (now - since < quiet)
            return false;
        out = p;
        return true;
    });
}

bool xClient::staysAs(Window window, const picture& expected, milliseconds span) {
    bool same = true;
    // The condition is turned round: a differing picture ends the wait early, and running through
    // the whole span is the good outcome. That is why the result comes from same and not from the
    // wait.
    waitForPicture(window, span, [&](const picture& p) {
        same = same && p == expected;
        return !same;
    });
    return same;
}

void xClient::movePointer(int x, int y) {
    // Screen -1 means the one the pointer is on, and x and y are root coordinates. The last
    // argument is a delay, and CurrentTime is 0, so the event is immediate.
    XTestFakeMotionEvent(dpy, -1, x, y, CurrentTime);
    XSync(dpy, False);
}

// The button stays down until releaseButton, so pointer moves in between make a drag.
void xClient::pressButton(unsigned button) {
    XTestFakeButtonEvent(dpy, button, True, CurrentTime);
    XSync(dpy, False);
}

void xClient::releaseButton(unsigned button) {
    XTestFakeButtonEvent(dpy, button, False, CurrentTime);
    XSync(dpy, False);
}

void xClient::click(Window window, unsigned button) {
    const windowGeometry g = geometry(window);
    // Aims at the middle: x 100 and width 301 give 250. The press goes to whatever window is on
    // top at that point.
    movePointer(g.x + g.width / 2, g.y + g.height / 2);
    pressButton(button);
    releaseButton(button);
}

// Sends a request to the window manager, so the window may still be viewable on return.
void xClient::minimise(Window window) {
    XIconifyWindow(dpy, window, DefaultScreen(dpy));
    XSync(dpy, False);
}

void xClient::restore(Window window) {
    XMapRaised(dpy, window);
    XSync(dpy, False);
}

void xClient::sendMessage(Window window, const char* type, long first, long second,
                          bool toManager) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(dpy, type, False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = first;
    event.xclient.data.l[1] = second;
    // A manager hears on the root what its clients ask of it (EWMH); a client's own window
    // takes what is sent to it with no mask (ICCCM 4.2.8).
    if (toManager)
        XSendEvent(dpy, DefaultRootWindow(dpy), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
    else
        XSendEvent(dpy, window, False, NoEventMask, &event);
    XSync(dpy, False);
}

// In EWMH's requests, 2 says that the request comes from a pager or task bar.
void xClient::closeThroughManager(Window window) {
    sendMessage(window, "_NET_CLOSE_WINDOW", CurrentTime, 2, true);
}

void xClient::askToClose(Window window) {
    sendMessage(window, "WM_PROTOCOLS",
                static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False)), CurrentTime, false);
}

void xClient::activate(Window window) {
    sendMessage(window, "_NET_ACTIVE_WINDOW", 2, CurrentTime, true);
}

// Both sizes must be positive. A window manager may intercept the request and choose another size,
// so the outcome is best read back with geometry.
void xClient::resize(Window window, int width, int height) {
    XResizeWindow(dpy, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(dpy, False);
}
