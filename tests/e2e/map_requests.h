// A window manager's first sight of a window: a connection that redirects the root's map and
// configure requests to itself, as every window manager does, grants each one, and records what
// each window that asked to be mapped said of itself at that moment.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

struct mapRequest {
    Window window;
    std::pair<std::string, std::string> windowClass; // WM_CLASS; empty when not set
    std::string netWmName;                           // _NET_WM_NAME; empty when not set
    std::size_t iconItems;                           // _NET_WM_ICON's, 0 when not set
};

class mapRequestLog {
  public:
    // Throws std::runtime_error when the display cannot be opened or another client already
    // redirects the root, as a running window manager does.
    explicit mapRequestLog(const std::string& displayName);
    ~mapRequestLog();
    mapRequestLog(const mapRequestLog&) = delete;
    mapRequestLog& operator=(const mapRequestLog&) = delete;

    // Answers the requests that come during span, in the order they come.
    void serve(std::chrono::milliseconds span);
    const std::vector<mapRequest>& requests() const { return seen; }

  private:
    Display* dpy;
    std::vector<mapRequest> seen;
};

// What a window manager did with the top-level windows while this log lived: a connection that
// listens to the root's structure, as a pager does, and keeps each time a window was put into a
// frame of the manager's (reparented away from the root).
class framingLog {
  public:
    explicit framingLog(const std::string& displayName); // throws std::runtime_error
    ~framingLog();
    framingLog(const framingLog&) = delete;
    framingLog& operator=(const framingLog&) = delete;

    // How many times, up to now, `window` was put into a frame.
    int framings(Window window);

  private:
    Display* dpy;
    std::vector<Window> framed; // one entry for each reparenting away from the root
};
