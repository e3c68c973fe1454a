// Records the program moving on the planets.txt of the current directory, in an Xvfb of its own,
// as a looping animated PNG. Every frame is the window's exact picture while the motion is
// stopped: the mouse runs the program for a moment, stops it, and the picture is read once it
// stands still. Each frame is shown for as long as its steps take at the playback rate, counted
// from the picture as the window tests count them.
//   screenshot PROGRAM OUT.png
#include <chrono>
#include <filesystem>
#include <iostream>
#include <thread>
#include <vector>

#include "e2e/program_run.h"
#include "e2e/sky_model.h"
#include "e2e/x_client.h"
#include "e2e/x_server.h"

namespace {

using namespace std::chrono_literals;

constexpr std::size_t frames = 96;
constexpr auto runFor = 50ms;          // per frame: some 30 steps at 500 frames a second
constexpr double stepsPerSecond = 500; // playback

// The step count that the stopped picture shows: the middle of the counts that match it.
int stepsShown(const picture& image, const std::vector<skyRecord>& records) {
    const auto states = statesMatching(image, viewFor(image.width, image.height), records, 400000);
    return states.empty() ? -1 : states[states.size() / 2].steps;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: screenshot PROGRAM OUT.png\n";
        return 2;
    }
    const std::string display = processServer().display();
    const std::string program = std::filesystem::absolute(argv[1]).string();
    xClient x(display);
    scratchDir dir; // the program's own output files go there, not here
    std::filesystem::copy_file("planets.txt", dir.path() / "planets.txt");
    const std::vector<skyRecord> records = recordsOfFile("planets.txt");
    programRun run({program}, dir.path(), display);
    picture image;
    const Window window = x.waitForWindow(program, 10s);
    if (!window || !x.waitForDrawing(window, 10s, image)) {
        std::cerr << "screenshot: the program drew no window\n";
        return 1;
    }
    std::vector<picture> shots;
    std::vector<int> steps;
    for (std::size_t attempt = 0; shots.size() < frames && attempt < 4 * frames; ++attempt) {
        if (attempt > 0) {
            x.click(window, 1); // left button: run
            std::this_thread::sleep_for(runFor);
        }
        x.click(window, 3); // right button: stop
        if (!x.waitForStill(window, 300ms, 10s, image)) {
            std::cerr << "screenshot: the picture does not stand still\n";
            return 1;
        }
        const int count = stepsShown(image, records);
        if (count < 0 || (!steps.empty() && count < steps.back())) {
            std::cerr << "screenshot: no step count explains frame " << shots.size() << "\n";
            return 1;
        }
        if (!steps.empty() && count == steps.back())
            continue; // no step between the two presses: the same picture again
        shots.push_back(image);
        steps.push_back(count);
    }
    if (shots.size() < frames) {
        std::cerr << "screenshot: the program hardly moves\n";
        return 1;
    }
    // Each frame lasts until the next one's steps; the last as long as the frames on average.
    std::vector<int> delays;
    for (std::size_t i = 0; i + 1 < steps.size(); ++i)
        delays.push_back(static_cast<int>((steps[i + 1] - steps[i]) * 1000 / stepsPerSecond));
    delays.push_back(static_cast<int>((steps.back() - steps.front()) * 1000 / stepsPerSecond /
                                      static_cast<double>(frames - 1)));
    if (!writeAnimatedPng(shots, delays, argv[2])) {
        std::cerr << "screenshot: " << argv[2] << " not written\n";
        return 1;
    }
    std::cout << "screenshot: " << frames << " frames, steps " << steps.front() << " to "
              << steps.back() << ", in " << argv[2] << "\n";
    return 0;
}
