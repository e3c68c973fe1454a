#include "render/disc.h"

#include <cmath>
#include <cstddef>

std::array<discVertex, discSegments> discOutline(const planet& body) {
    const float step = 360.0f / discSegments; // degrees
    const double degToRad = 3.14159 / 180;

    // Sine and cosine rounded to float first, then float products: the centre is a float point.
    const auto sinTheta = static_cast<float>(std::sin(static_cast<double>(body.theta)));
    const auto cosTheta = static_cast<float>(std::cos(static_cast<double>(body.theta)));
    const float cx = sinTheta * body.dist;
    const float cy = cosTheta * body.dist;

    std::array<discVertex, discSegments> outline{};
    std::size_t i = 0;
    for (float a = -180.0f; a < 180.0f && i < outline.size(); a += step, ++i) {
        const double rad = a * degToRad;
        outline[i] = {body.r * std::sin(rad) + cx, body.r * std::cos(rad) + cy, 0.0};
    }
    return outline;
}
