// A virtual X server (Xvfb) of this process's own: its child, gone when this process is.
#pragma once

#include <sys/types.h>

#include <string>

class xServer {
  public:
    // Starts Xvfb on the first free display; throws std::runtime_error if it does not come up.
    xServer();
    ~xServer(); // ends it and reaps it
    xServer(const xServer&) = delete;
    xServer& operator=(const xServer&) = delete;

    const std::string& display() const { return name; } // ":N"
    pid_t pid() const { return child; }

  private:
    pid_t child = -1;
    std::string name;
};

// The one server of a test process, started on first use and ended at exit.
xServer& processServer();

// Ends the calling child process when its parent goes, however the parent ends (a signal, a
// timeout's SIGKILL). Call it right after fork, in the child, with the parent's pid.
void endWithParent(pid_t parent);
