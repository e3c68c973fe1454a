// The built program, started in a scratch directory of its own and always ended by the test.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// A directory that is removed with everything in it when the object goes.
class scratchDir {
  public:
    scratchDir();
    ~scratchDir();
    scratchDir(const scratchDir&) = delete;
    scratchDir& operator=(const scratchDir&) = delete;

    const std::filesystem::path& path() const { return dir; }
    void write(const std::string& name, const std::string& text) const;

  private:
    std::filesystem::path dir;
};

class programRun {
  public:
    // Starts command in dir with DISPLAY=display, and dir as its HOME and the base of its XDG
    // directories; its argv is command as given, and a first word without a slash is looked
    // for on PATH.
    programRun(const std::vector<std::string>& command, const std::filesystem::path& dir,
               const std::string& display);
    ~programRun(); // ends the process if it still runs
    programRun(const programRun&) = delete;
    programRun& operator=(const programRun&) = delete;

    // The exit status once the process ends in time; nothing if it was killed or still runs.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout);
    bool running();
    pid_t pid() const { return child; }

    std::string standardOutput() const;
    std::string standardError() const;

  private:
    std::filesystem::path outFile, errFile;
    pid_t child = -1;
    std::optional<int> status; // waitpid's, once reaped
};

// The first file of that name in a directory of PATH, or "" if there is none.
std::string onPath(const std::string& name);

// The CPU time, user and system, that the process has used so far, in seconds (from /proc).
double cpuSeconds(pid_t pid);
