// A test's own connection to the X server: finding the program's window, reading its picture,
// and driving it with real input through the XTest extension.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "e2e/picture.h"

using std::chrono::milliseconds;

struct windowGeometry {
    int x, y; // top-left corner on the root window
    int width, height;
    bool viewable;
};

class xClient {
  public:
    explicit xClient(const std::string& displayName); // throws std::runtime_error
    ~xClient();
    xClient(const xClient&) = delete;
    xClient& operator=(const xClient&) = delete;

    Display* display() const { return dpy; }

    // The viewable top-level window of that title, or 0 when none shows up in time; with
    // shownOnly false, a window of that title whether it shows or not (an iconic one).
    Window waitForWindow(const std::string& title, milliseconds timeout, bool shownOnly = true);
    // The windows below `window`, `depth` levels down, for a failure message.
    std::string describeWindows(Window window, int depth);
    // True once the window is no longer on the screen, e.g. after its program ended.
    bool waitUntilGone(Window window, milliseconds timeout) {
        return waitUntilViewable(window, false, timeout);
    }
    bool waitUntilShown(Window window, milliseconds timeout) {
        return waitUntilViewable(window, true, timeout);
    }
    // True once a window manager (EWMH's check window on the root) runs on this display and
    // frames new windows. ewmh false: one that frames new windows, for a manager that knows no
    // EWMH (twm).
    bool waitForWindowManager(milliseconds timeout, bool ewmh = true);
    windowGeometry geometry(Window window);
    // WM_NAME, in UTF-8.
    std::string title(Window window) { return textProperty(window, "WM_NAME").second; }
    // A text property: the name of its type, and its text in UTF-8 (Latin-1 and compound text
    // converted); both empty when it is not set.
    std::pair<std::string, std::string> textProperty(Window window, const char* name) {
        return textPropertyOf(dpy, window, name);
    }
    static std::pair<std::string, std::string> textPropertyOf(Display* dpy, Window window,
                                                              const char* name);
    // WM_CLASS: the instance and class names, empty when it is not set.
    std::pair<std::string, std::string> windowClass(Window window) {
        return windowClassOf(dpy, window);
    }
    static std::pair<std::string, std::string> windowClassOf(Display* dpy, Window window);
    // ICCCM's WM_STATE: WithdrawnState (0), NormalState (1) or IconicState (3); -1 when the
    // window has none.
    long wmState(Window window);
    // A property of 32-bit items of that type (CARDINAL, WM_STATE, …), in full; empty when not
    // set.
    std::vector<unsigned long> property(Window window, const char* name,
                                        const char* type = "CARDINAL") {
        return propertyOf(dpy, window, name, type);
    }
    static std::vector<unsigned long> propertyOf(Display* dpy, Window window, const char* name,
                                                 const char* type = "CARDINAL");
    // The first window inside `window`, or 0.
    Window firstChild(Window window);

    // The double-buffer and RGBA flags of the GL configuration of the window's visual.
    bool isDoubleBufferedRgb(Window window);

    picture grab(Window window);
    // The first picture that is not all black, i.e. once something has been drawn.
    bool waitForDrawing(Window window, milliseconds timeout, picture& out);
    // The picture once it has stayed the same for `quiet`; false if it keeps changing.
    bool waitForStill(Window window, milliseconds quiet, milliseconds timeout, picture& out);
    // True if every picture read back during `span` equals `expected`.
    bool staysAs(Window window, const picture& expected, milliseconds span);
    // Waits for a picture for which done() holds; false if none comes in time.
    template <typename Done> bool waitForPicture(Window window, milliseconds timeout, Done done);
    // Waits until done() holds; false if it does not in time.
    template <typename Done> bool waitUntil(milliseconds timeout, Done done);

    // Button numbers are X's: 1 left, 2 middle, 3 right. Coordinates are the root window's.
    void movePointer(int x, int y);
    void pressButton(unsigned button);
    void releaseButton(unsigned button);
    // Press and release over the middle of the window.
    void click(Window window, unsigned button);

    void resize(Window window, int width, int height);
    // Asks the window manager to minimise the window, as its title bar button does.
    void minimise(Window window);
    // Asks for it to be shown again, as a task bar does.
    void restore(Window window);
    // Asks an EWMH window manager to activate it (_NET_ACTIVE_WINDOW), as a task bar or pager
    // does when its entry is clicked: an iconic window is shown and given the focus.
    void activate(Window window);
    // Asks an EWMH window manager to close it (_NET_CLOSE_WINDOW), as wmctrl -c and a task
    // bar's Close do: the manager asks the program in its turn.
    void closeThroughManager(Window window);
    // Asks the program itself to close it (ICCCM's WM_DELETE_WINDOW), as a manager's close
    // button does.
    void askToClose(Window window);

  private:
    Window findWindow(Window window, const std::string& wanted, int depth, bool shownOnly);
    bool drawsAFrame(Window window);
    // A ClientMessage about window with two 32-bit items: to the window manager, through the
    // root window, or to the window's own client.
    void sendMessage(Window window, const char* type, long first, long second, bool toManager);
    Window checkWindow(Window of);
    bool waitUntilViewable(Window window, bool viewable, milliseconds timeout);
    bool timedOut(std::chrono::steady_clock::time_point start, milliseconds timeout) const;
    Display* dpy;
};

template <typename Done>
bool xClient::waitForPicture(Window window, milliseconds timeout, Done done) {
    const auto start = std::chrono::steady_clock::now();
    do {
        if (done(grab(window)))
            return true;
        XSync(dpy, False);
    } while (!timedOut(start, timeout));
    return false;
}

template <typename Done> bool xClient::waitUntil(milliseconds timeout, Done done) {
    const auto start = std::chrono::steady_clock::now();
    do {
        if (done())
            return true;
    } while (!timedOut(start, timeout));
    return false;
}
