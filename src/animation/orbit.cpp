#include "animation/orbit.h"

#include <cmath>

namespace {

// The true 2 pi, not 2 x 3.14159: wrapping by anything else would make each lap jump.
constexpr double twoPi = 6.283185307179586;

// float(2 pi) lies just above 2 pi, so the floats below it are exactly those below 2 pi: a float
// comparison keeps conversions out of the step's common case.
constexpr float floatPastTwoPi = 6.2831855f;

bool inRange(float theta) {
    return theta >= 0.0f && theta < floatPastTwoPi;
}

// The rare case, kept out of the step's loop (inlined, it made the loop three times slower): a
// lap completed, or an angle from the file.
[[gnu::noinline, gnu::cold]] float wrapOutOfRange(float theta) {
    double wrapped = std::fmod(static_cast<double>(theta), twoPi);
    if (wrapped < 0)
        wrapped += twoPi;
    const auto angle = static_cast<float>(wrapped);
    // Also catches NaN, and a value just below 2 pi that rounds up to float(2 pi).
    return angle < floatPastTwoPi ? angle : 0.0f;
}

} // namespace

float wrapAngle(float theta) {
    return inRange(theta) ? theta : wrapOutOfRange(theta);
}

void advanceOrbits(std::vector<planet>& bodies) {
    for (planet& body : bodies)
        body.theta = wrapAngle(body.theta + body.getSpeed());
}
