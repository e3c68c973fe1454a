/*
 * Fills the shared planets list, file bodies first and the belt after them, then sets the GL
 * state.
 */
#include "scene/scene.h"

#include <cstdlib>
#include <string>

#include "platform/glut.h"
#include "platform/user_message.h"
#include "scene/belt.h"
#include "scene/planet.h"
#include "scene/planet_file.h"

void initScene() {
    std::string warning;
    if (!loadPlanetFile("planets.txt", planets, warning)) {
        tellUser("Unable to open the planet definitions file.");
        std::exit(1);
    }
    // The test guards pop_back, which is undefined on an empty string.
    if (std::string line = warning; !line.empty()) {
        line.pop_back(); // the line break, which each way of telling adds its own
        warnUser(line);
    }
    randomDraws draws;
    appendBelt(planets, draws);

    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glShadeModel(GL_FLAT);
}
