#include "scene/scene.h"

#include <cstdlib>
#include <iostream>

#include "app/message.h"
#include "glut.h"
#include "scene/belt.h"
#include "scene/planet.h"
#include "scene/planet_file.h"

void initScene() {
    if (!loadPlanetFile("planets.txt", planets, std::cerr)) {
        tellUser("Unable to open the planet definitions file.");
        std::exit(1);
    }
    randomDraws draws;
    appendBelt(planets, draws);

    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glShadeModel(GL_FLAT);
}
