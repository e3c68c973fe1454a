// Advancing the bodies along their orbits; no GL here.
#pragma once

#include <vector>

#include "scene/planet.h"

// The same angle within [0, 2 pi). Keeping angles small keeps a step from rounding to nothing:
// at theta 8192 a float can no longer take the slowest belt body's step. Non-finite input gives 0.
float wrapAngle(float theta);

// One animation step: each body's theta grows by its speed in one float addition.
void advanceOrbits(std::vector<planet>& bodies);
