// The outline of one body's disc, in world units; no GL here.
#pragma once

#include <array>

#include "scene/planet.h"

struct discVertex {
    double x, y, z;
};

constexpr int discSegments = 20;

// The disc's vertices, clockwise on screen from its bottom point (-180 degrees) in 18-degree
// steps; 180 degrees itself is left out, since it is the first vertex again.
std::array<discVertex, discSegments> discOutline(const planet& body);
