// The window's picture of chosen frames, for the browser tests to hold the page's against: the
// program's own scene, steps and drawing, in the program's own window, drawn by the desktop's GL
// (Mesa, in an Xvfb of this tool's own) and read back from the window.
//   window_frame PLANETS_TXT OUT_DIR STEPS...
// Writes OUT_DIR/STEPS.png for each step count, in increasing order of steps from the start.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "animation/orbit.h"
#include "app/startup.h"
#include "e2e/picture.h"
#include "e2e/x_client.h"
#include "e2e/x_server.h"
#include "platform/glut.h"
#include "render/frame.h"
#include "render/view.h"
#include "scene/planet.h"
#include "scene/scene.h"

namespace {

using namespace std::chrono_literals;

std::vector<long> steps;
std::filesystem::path outDir;
xClient* screen = nullptr; // the window's pictures, read as the window tests read them

bool shown = false;

// Once the window is on the screen: a picture swapped before then is lost with the window's
// contents.
void windowStatus(int state) {
    shown = state != GLUT_HIDDEN && state != GLUT_FULLY_COVERED;
    glutPostRedisplay();
}

void drawEachStep() {
    if (!shown)
        return;
    long taken = 0;
    for (const long wanted : steps) {
        for (; taken < wanted; ++taken)
            advanceOrbits(planets);
        displayScene();
        glFinish();
        const Window window = screen->waitForWindow("planets", 5s);
        if (!window || !writePng(screen->grab(window),
                                 (outDir / (std::to_string(wanted) + ".png")).string())) {
            std::cerr << "window_frame: no window, or cannot write into " << outDir << "\n";
            std::exit(1);
        }
    }
    std::exit(0);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: window_frame PLANETS_TXT OUT_DIR STEPS...\n";
        return 2;
    }
    const std::filesystem::path file = std::filesystem::absolute(argv[1]);
    outDir = std::filesystem::absolute(argv[2]);
    for (int i = 3; i < argc; ++i)
        steps.push_back(std::stol(argv[i]));
    std::sort(steps.begin(), steps.end());

    const xServer server;
    setenv("DISPLAY", server.display().c_str(), 1);
    xClient client(server.display());
    screen = &client;
    // The program reads planets.txt where it is started.
    std::filesystem::current_path(file.parent_path());
    if (file.filename() != "planets.txt")
        std::filesystem::copy_file(file, "planets.txt",
                                   std::filesystem::copy_options::overwrite_existing);
    char name[] = "planets";
    char* args[] = {name, nullptr};
    int count = 1;
    openWindow(count, args);
    initScene();
    glutDisplayFunc(drawEachStep);
    glutWindowStatusFunc(windowStatus);
    glutReshapeFunc(reshapeView);
    glutMainLoop();
    return 1;
}
