#include "animation/orbit.h"

#include <cmath>

namespace {
// The true 2 pi, not 2 x 3.14159: wrapping by anything else would make each lap jump.
constexpr double twoPi = 6.283185307179586;
} // namespace

float wrapAngle(float theta) {
    if (theta >= 0.0f && theta < twoPi)
        return theta;
    double wrapped = std::fmod(static_cast<double>(theta), twoPi);
    if (wrapped < 0)
        wrapped += twoPi;
    const auto angle = static_cast<float>(wrapped);
    // Also catches NaN, and a value just below 2 pi that rounds up to it as a float.
    return angle < twoPi ? angle : 0.0f;
}

void advanceOrbits(std::vector<planet>& bodies) {
    for (planet& body : bodies)
        body.theta = wrapAngle(body.theta + body.getSpeed());
}
