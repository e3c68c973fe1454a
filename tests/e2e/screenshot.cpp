// Takes the program's stopped picture on the planets.txt of the current directory, as a PNG, in
// an Xvfb of its own.
//   screenshot PROGRAM OUT.png
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "e2e/program_run.h"
#include "e2e/x_client.h"
#include "e2e/x_server.h"

int main(int argc, char** argv) {
    using namespace std::chrono_literals;
    if (argc != 3) {
        std::cerr << "usage: screenshot PROGRAM OUT.png\n";
        return 2;
    }
    const std::string display = processServer().display();
    const std::string program = std::filesystem::absolute(argv[1]).string();
    xClient x(display);
    scratchDir dir; // the program's own output files go there, not here
    std::filesystem::copy_file("planets.txt", dir.path() / "planets.txt");
    programRun run({program}, dir.path(), display);
    picture image;
    const Window window = x.waitForWindow(program, 10s);
    if (!window || !x.waitForDrawing(window, 10s, image)) {
        std::cerr << "screenshot: the program drew no window\n";
        return 1;
    }
    x.click(window, 3); // right button: stop
    if (!x.waitForStill(window, 300ms, 10s, image) || !writePng(image, argv[2])) {
        std::cerr << "screenshot: no still picture written\n";
        return 1;
    }
    return 0;
}
