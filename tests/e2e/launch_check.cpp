// Checks the window of a program that something else started, on a display that something else
// runs: the installed program, started as a desktop or Explorer starts it. Finds the window by
// its title, checks its class, stops the motion with the right button, and checks the stopped
// picture against the sky model of the planets.txt it should show.
//   launch_check DISPLAY PLANETS_TXT INSTANCE CLASS SECONDS TITLE...
// The title is argv[0], which launchers choose: GLib's gio launch passes "planets" up to
// Debian 12's and "/usr/bin/planets" in Debian 13's, so any of the TITLEs will do. Exits 0 when
// the window shows those bodies and nothing else, 1 when it does not or does not come within
// SECONDS.
#include <chrono>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/program_run.h"
#include "e2e/sky_model.h"
#include "e2e/x_client.h"

namespace {

using namespace std::chrono_literals;

int fail(const std::string& why) {
    std::cerr << "launch_check: " << why << "\n";
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 7) {
        std::cerr << "usage: launch_check DISPLAY PLANETS_TXT INSTANCE CLASS SECONDS TITLE...\n";
        return 2;
    }
    const std::pair<std::string, std::string> windowClass{argv[3], argv[4]};
    const std::vector<std::string> titles(argv + 6, argv + argc);
    const std::vector<skyRecord> records = recordsOfFile(argv[2]);
    xClient x(argv[1]);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(std::stoi(argv[5]));
    Window window = 0;
    std::string title;
    while (!window && std::chrono::steady_clock::now() < deadline) {
        for (const std::string& candidate : titles)
            if (!window && (window = x.waitForWindow(candidate, 0ms)))
                title = candidate;
        std::this_thread::sleep_for(100ms);
    }
    if (!window)
        return fail("no window titled " + titles.front() + " came up");
    picture shown;
    if (!x.waitForDrawing(window, 30s, shown))
        return fail("the window shows nothing");
    x.click(window, 3); // right button: stop
    if (!x.waitForStill(window, 300ms, 30s, shown))
        return fail("the picture does not stand still");
    const skyVerdict verdict = judgePicture(shown, records, 400000, argv[2]);
    if (!verdict.right())
        return fail(verdict.why);
    if (x.windowClass(window) != windowClass)
        return fail("the window's class is " + x.windowClass(window).first + ", " +
                    x.windowClass(window).second);
    std::cout << "launch_check: the window titled " << title << " (class " << windowClass.second
              << ") shows the " << records.size() << " bodies of " << argv[2]
              << " and the belt, at " << verdict.middle().steps << " steps\n";
    return 0;
}
