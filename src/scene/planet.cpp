#include "scene/planet.h"

#include <cmath>

std::vector<planet> planets;

float keplerSpeed(float dist) {
    // Half a degree per step at radius 1.
    const double stepAtUnitRadius = programPi / 360;

    // The magnitude: an orbit of radius -d is the same circle as one of radius d.
    const double d = std::fabs(dist);
    const auto cube = static_cast<float>(d * d * d);
    const auto root = static_cast<float>(std::sqrt(static_cast<double>(cube)));
    const auto speed = static_cast<float>(stepAtUnitRadius / root);
    return std::isfinite(speed) ? speed : 0.0f;
}

planet::planet(float dist, float r, float theta, float red, float green, float blue)
    : speed(keplerSpeed(dist)), dist(dist), r(r), theta(theta), red(red), green(green), blue(blue) {
}
