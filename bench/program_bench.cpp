// The real program in a virtual X server: time to the first frame, frames per second, and the
// CPU it uses while stopped.
//   program_bench PROGRAM SAMPLE_PLANETS_TXT      (in an Xvfb of its own)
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
             const std::filesystem::path& dir, std::size_t probes, figures& out) {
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
    std::this_thread::sleep_for(2s);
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

void print(const char* name, const figures& f) {
    std::printf("%-28s %12.1f %10.1f %14.1f%%\n", name, f.firstFrameMs, f.framesPerSecond,
                100 * f.stoppedCpuShare);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: program_bench PROGRAM SAMPLE_PLANETS_TXT\n";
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
    return 0;
}
