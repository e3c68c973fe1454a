#include "e2e/map_requests.h"

#include <X11/Xutil.h>

#include <stdexcept>
#include <thread>

#include "e2e/x_client.h"

namespace {

bool redirectRefused = false;

int noteRedirectRefused(Display*, XErrorEvent* error) {
    redirectRefused = redirectRefused || error->error_code == BadAccess;
    return 0;
}

} // namespace

mapRequestLog::mapRequestLog(const std::string& displayName)
    : dpy(XOpenDisplay(displayName.c_str())) {
    if (!dpy)
        throw std::runtime_error("cannot open X display " + displayName);
    // Only one client may redirect the root's substructure: X refuses a second with BadAccess.
    redirectRefused = false;
    XErrorHandler previous = XSetErrorHandler(noteRedirectRefused);
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureRedirectMask | SubstructureNotifyMask);
    XSync(dpy, False);
    XSetErrorHandler(previous);
    if (redirectRefused) {
        XCloseDisplay(dpy);
        throw std::runtime_error("another client manages the windows of " + displayName);
    }
}

mapRequestLog::~mapRequestLog() {
    XCloseDisplay(dpy);
}

void mapRequestLog::serve(std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) {
        if (XPending(dpy) == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        XEvent event;
        XNextEvent(dpy, &event);
        if (event.type == MapRequest) {
            // Read before the map is granted: the client waits for it, so nothing it sets
            // afterwards can be here yet.
            const Window window = event.xmaprequest.window;
            seen.push_back({window, xClient::windowClassOf(dpy, window),
                            xClient::textPropertyOf(dpy, window, "_NET_WM_NAME").second,
                            xClient::propertyOf(dpy, window, "_NET_WM_ICON").size()});
            XMapWindow(dpy, window);
        } else if (event.type == ConfigureRequest) {
            const XConfigureRequestEvent& asked = event.xconfigurerequest;
            XWindowChanges changes{
                asked.x,     asked.y,     asked.width, asked.height, asked.border_width,
                asked.above, asked.detail};
            XConfigureWindow(dpy, asked.window, static_cast<unsigned>(asked.value_mask), &changes);
        }
        XSync(dpy, False);
    }
}

framingLog::framingLog(const std::string& displayName) : dpy(XOpenDisplay(displayName.c_str())) {
    if (!dpy)
        throw std::runtime_error("cannot open X display " + displayName);
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
    XSync(dpy, False);
}

framingLog::~framingLog() {
    XCloseDisplay(dpy);
}

int framingLog::framings(Window window) {
    XSync(dpy, False); // so that every event the server has sent so far is in the queue
    const Window root = DefaultRootWindow(dpy);
    while (XPending(dpy) > 0) {
        XEvent event;
        XNextEvent(dpy, &event);
        // The root hears of a reparenting both into and out of one of its children; only a
        // window leaving the root is one going into a frame.
        if (event.type == ReparentNotify && event.xreparent.event == root &&
            event.xreparent.parent != root)
            framed.push_back(event.xreparent.window);
    }
    int count = 0;
    for (const Window w : framed)
        count += w == window ? 1 : 0;
    return count;
}
