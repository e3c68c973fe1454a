#include "e2e/x_server.h"

#include <X11/Xlib.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Reads what Xvfb writes to its -displayfd: the display number and a line break, once it
// accepts clients. Empty if it does not within the timeout, or exits first.
std::string readDisplayNumber(int fd, std::chrono::milliseconds timeout) {
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (text.empty() || text.back() != '\n') {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return {};
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return {};
        char buf[16];
        const ssize_t got = read(fd, buf, sizeof buf);
        if (got <= 0)
            return {}; // Xvfb closed it: it did not start
        text.append(buf, static_cast<std::size_t>(got));
    }
    text.pop_back();
    return text;
}

void endAndReap(pid_t pid) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

struct startedXvfb {
    pid_t pid;
    std::string display; // empty if it did not come up
};

startedXvfb startXvfb() {
    int fds[2];
    if (pipe(fds) != 0)
        throw std::runtime_error("pipe failed");
    const std::string fdText = std::to_string(fds[1]);
    const char* argv[] = {"Xvfb",        "-displayfd", fdText.c_str(), "-screen",  "0",
                          "1024x768x24", "-nolisten",  "tcp",          "-noreset", nullptr};
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        endWithParent(parent);
        close(fds[0]);
        // Its chatter would fill the test's output: only a failure to start is worth showing.
        const int devNull = open("/dev/null", O_RDWR);
        dup2(devNull, 0);
        dup2(devNull, 1);
        execvp(argv[0], const_cast<char* const*>(argv));
        _exit(127);
    }
    close(fds[1]);
    const std::string number = readDisplayNumber(fds[0], std::chrono::seconds(20));
    close(fds[0]);
    if (number.empty()) {
        endAndReap(pid);
        return {pid, ""};
    }
    return {pid, ":" + number};
}

// True if a client connecting to the display reaches that process: the peer of its socket.
bool servedBy(const std::string& display, pid_t pid) {
    Display* dpy = XOpenDisplay(display.c_str());
    if (!dpy)
        return false;
    ucred peer{};
    socklen_t size = sizeof peer;
    const bool ours =
        getsockopt(ConnectionNumber(dpy), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
        peer.pid == pid;
    XCloseDisplay(dpy);
    return ours;
}

} // namespace

void endWithParent(pid_t parent) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) // the parent went before the line above took effect
        _exit(127);
}

xServer::xServer() {
    // Xvfb picks a display number that is free by this system's lock files, but clients try the
    // abstract socket of that number first, which is shared by every system on the network
    // namespace: in a chroot or a container, that can be another system's X server, and the
    // tests' input would go to it. So a server counts only if the peer of a client's connection
    // is that Xvfb; one that is not is kept until the end, so the next one takes another number.
    std::vector<pid_t> unusable;
    for (int attempt = 0; attempt < 8 && name.empty(); ++attempt) {
        const startedXvfb server = startXvfb();
        if (server.display.empty())
            break;
        if (servedBy(server.display, server.pid)) {
            child = server.pid;
            name = server.display;
        } else {
            unusable.push_back(server.pid);
        }
    }
    for (pid_t pid : unusable)
        endAndReap(pid);
    if (name.empty())
        throw std::runtime_error(unusable.empty()
                                     ? "Xvfb did not start (is it installed? make test installs it)"
                                     : "every display Xvfb took answers as another X server");
}

xServer::~xServer() {
    // A child not yet reaped keeps its pid, so this signal cannot reach anyone else.
    endAndReap(child);
}

xServer& processServer() {
    static xServer server;
    return server;
}
