// The real program in a virtual X server: time to the first frame, frames per second, and the
// CPU it uses while stopped; then its time to the first frame beside a minimal freeglut
// program's, with no window manager and under openbox. With --frames, its frames a second on
// one file alone.
//   program_bench PROGRAM SAMPLE_PLANETS_TXT MINIMAL_GLUT      (in Xvfbs of its own)
//   program_bench --frames PROGRAM PLANETS_TXT
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "e2e/program_run.h"
#include "e2e/sky_model.h"
#include "e2e/x_client.h"
#include "e2e/x_server.h"

namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

struct figures {
    double firstFrameMs = 0, framesPerSecond = 0, stoppedCpuShare = 0;
};

// Runs the program on dir/planets.txt. Steps are counted from the picture: the model finds the
// step count that puts the probe bodies (the file's first `probes`) and the belt where they are.
bool measure(const std::string& program, const std::string& display,
             const std::filesystem::path& dir, std::size_t probes, figures& out,
             std::chrono::seconds runFor = 2s) {
    std::vector<skyRecord> records = recordsOfFile(dir / "planets.txt");
    records.resize(std::min(records.size(), probes));
    xClient x(display);
    const auto start = steady_clock::now();
    programRun run({program}, dir, display);
    const Window window = x.waitForWindow(program, 30s);
    picture image;
    if (!window)
        return false;
    for (;;) { // no sleeping between reads: the figure is in milliseconds
        image = x.grab(window);
        bool drawn = false;
        for (const rgb& c : image.pixels)
            drawn = drawn || !c.isBlack();
        if (drawn)
            break;
        if (steady_clock::now() - start > 30s)
            return false;
    }
    out.firstFrameMs = duration<double, std::milli>(steady_clock::now() - start).count();

    const auto running = steady_clock::now();
    std::this_thread::sleep_for(runFor);
    x.click(window, 3);
    const double seconds = duration<double>(steady_clock::now() - running).count();
    if (!x.waitForStill(window, 300ms, 30s, image))
        return false;
    const auto states = statesMatching(image, viewFor(image.width, image.height), records, 400000);
    if (states.empty())
        return false;
    out.framesPerSecond = states[states.size() / 2].steps / seconds;

    const pid_t pid = run.pid();
    const double before = cpuSeconds(pid);
    std::this_thread::sleep_for(2s);
    out.stoppedCpuShare = (cpuSeconds(pid) - before) / 2.0;
    return true;
}

// From the start of `command` in dir to the first picture in its window that is not all black,
// in ms; a negative figure when none comes.
double firstFrameMs(const std::string& command, const std::string& display,
                    const std::filesystem::path& dir) {
    xClient x(display);
    const auto start = steady_clock::now();
    programRun run({command}, dir, display);
    const Window window = x.waitForWindow(command, 30s);
    if (!window)
        return -1;
    for (;;) { // no sleeping between reads: the figure is in milliseconds
        const picture image = x.grab(window);
        for (const rgb& c : image.pixels)
            if (!c.isBlack())
                return duration<double, std::milli>(steady_clock::now() - start).count();
        if (steady_clock::now() - start > 30s)
            return -1;
    }
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The medians of `starts` starts of each, taken in turn so that both meet the same machine.
bool compareStarts(const std::string& program, const std::string& minimal,
                   const std::string& display, const std::filesystem::path& dir, const char* name) {
    constexpr int starts = 15;
    std::vector<double> programMs, minimalMs;
    for (int i = 0; i < starts; ++i) {
        programMs.push_back(firstFrameMs(program, display, dir));
        minimalMs.push_back(firstFrameMs(minimal, display, dir));
        if (programMs.back() < 0 || minimalMs.back() < 0)
            return false;
    }
    const double p = median(programMs), m = median(minimalMs);
    std::printf("%-28s %12.1f %14.1f %8.2f\n", name, p, m, p / m);
    return true;
}

void print(const char* name, const figures& f) {
    std::printf("%-28s %12.1f %10.1f %14.1f%%\n", name, f.firstFrameMs, f.framesPerSecond,
                100 * f.stoppedCpuShare);
}

} // namespace

// The frames a second of the program on one file whose first body is the probe, for the page's
// bench to set beside the page's: a frame is a step, as freeglut runs one idle handler and one
// redraw a turn of its loop.
int framesOf(const std::string& program, const std::filesystem::path& file) {
    scratchDir dir;
    std::filesystem::copy_file(file, dir.path() / "planets.txt");
    figures f;
    if (!measure(std::filesystem::absolute(program).string(), processServer().display(), dir.path(),
                 1, f, 8s)) {
        std::cerr << "program_bench: no figures for " << file << "\n";
        return 1;
    }
    std::printf("frames/s %.2f\n", f.framesPerSecond);
    return 0;
}

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--frames")
        return framesOf(argv[2], argv[3]);
    if (argc != 4) {
        std::cerr << "usage: program_bench PROGRAM SAMPLE_PLANETS_TXT MINIMAL_GLUT\n"
                     "       program_bench --frames PROGRAM PLANETS_TXT\n";
        return 2;
    }
    const std::string display = processServer().display();
    const std::string program = std::filesystem::absolute(argv[1]).string();
    std::printf("%-28s %12s %10s %15s\n", "real binary under Xvfb", "first frame ms", "frames/s",
                "CPU when stopped");

    scratchDir sample;
    std::filesystem::copy_file(argv[2], sample.path() / "planets.txt");
    figures f;
    if (!measure(program, display, sample.path(), 1000, f)) {
        std::cerr << "program_bench: no figures for the sample file\n";
        return 1;
    }
    print("sample planets.txt", f);

    // A slow, large probe body first, then 100,000 tiny bodies out of its way.
    scratchDir large;
    {
        std::ofstream out(large.path() / "planets.txt");
        out << "11 1 0.5 1 0 0\n";
        for (int i = 0; i < 100000; ++i)
            out << "14.5 0.02 " << i * 0.0000628 << " 0 0.5 1\n";
    }
    if (!measure(program, display, large.path(), 1, f)) {
        std::cerr << "program_bench: no figures for the 100,000-body file\n";
        return 1;
    }
    print("100,000 bodies", f);

    // The sample's first frame, beside the yardstick's, each start a new process.
    const std::string minimal = std::filesystem::absolute(argv[3]).string();
    std::printf("\n%-28s %12s %14s %8s\n", "first frame, median of 15", "program ms",
                "minimal GLUT ms", "ratio");
    if (!compareStarts(program, minimal, display, sample.path(), "no window manager"))
        return 1;
    xServer managed;
    scratchDir managerHome;
    const std::string openbox = onPath("openbox");
    if (openbox.empty()) {
        std::cerr << "program_bench: openbox is not on PATH\n";
        return 1;
    }
    programRun manager({openbox}, managerHome.path(), managed.display());
    if (!xClient(managed.display()).waitForWindowManager(30s)) {
        std::cerr << "program_bench: openbox did not start\n";
        return 1;
    }
    if (!compareStarts(program, minimal, managed.display(), sample.path(), "under openbox"))
        return 1;
    return 0;
}
