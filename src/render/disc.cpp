#include "render/disc.h"

#include <cmath>
#include <cstddef>

namespace {

struct unitCircle {
    std::array<double, discSegments> sin, cos;
};

// The vertex angles are the same for every disc, so their sines and cosines are worked out once
// instead of 40 times per body per frame.
const unitCircle& discAngles() {
    static const unitCircle angles = [] {
        const float step = 360.0f / discSegments; // degrees
        const double degToRad = 3.14159 / 180;
        unitCircle circle{};
        std::size_t i = 0;
        for (float a = -180.0f; a < 180.0f && i < circle.sin.size(); a += step, ++i) {
            const double rad = a * degToRad;
            circle.sin[i] = std::sin(rad);
            circle.cos[i] = std::cos(rad);
        }
        return circle;
    }();
    return angles;
}

} // namespace

std::array<discVertex, discSegments> discOutline(const planet& body) {
    // Sine and cosine rounded to float first, then float products: the centre is a float point.
    const auto sinTheta = static_cast<float>(std::sin(static_cast<double>(body.theta)));
    const auto cosTheta = static_cast<float>(std::cos(static_cast<double>(body.theta)));
    const float cx = sinTheta * body.dist;
    const float cy = cosTheta * body.dist;

    const unitCircle& unit = discAngles();
    std::array<discVertex, discSegments> outline{};
    for (std::size_t i = 0; i < outline.size(); ++i)
        outline[i] = {body.r * unit.sin[i] + cx, body.r * unit.cos[i] + cy, 0.0};
    return outline;
}
