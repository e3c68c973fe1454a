// Drawing one frame: the centre point and every body, in list order.
#pragma once

#include "scene/planet.h"

// GLUT display handler.
void displayScene();

// A single point at the origin in whatever colour GL holds: white in the first frame, then the
// colour of the last body drawn.
void drawCenterPoint();

// One filled disc in the body's colour.
void drawPlanet(planet body);
