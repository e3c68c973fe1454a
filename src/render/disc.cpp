#include "render/disc.h"

#include <cmath>
#include <cstddef>

namespace {

struct unitPoint {
    double sin, cos;
};

// The vertex angles a = -180, -162, ... 162 degrees, as radians a x (3.14159 / 180) in double,
// and their sine and cosine: each the double nearest the exact value (worked out to 80 digits).
// They are written out because libm's sin and cos are not correctly rounded everywhere: at run
// time mingw-w64's x87-based cos misses cos(-90 degrees) by a bit, which moves vertices. Hex
// literals, since the language makes those exact where it lets a decimal one round either way.
constexpr std::array<unitPoint, discSegments> unitCircle{{
    {-0x1.6428a6aa44cdp-19, -0x1.fffffffff842p-1},  // -180
    {-0x1.3c6f8be058915p-2, -0x1.e6f0c870d7977p-1}, // -162
    {-0x1.2cf269e803e5ap-1, -0x1.9e374fdb05fddp-1}, // -144
    {-0x1.9e379e5c22d9fp-1, -0x1.2cf1fddab866dp-1}, // -126
    {-0x1.e6f0f1b687d52p-1, -0x1.3c6e8dd4be48ep-2}, // -108
    {-0x1.fffffffffe108p-1, 0x1.6428a6aa4625bp-20}, // -90
    {-0x1.e6f0d632c0afdp-1, 0x1.3c6f3731d2331p-2},  // -72
    {-0x1.9e376a0612be4p-1, 0x1.2cf245e397ac8p-1},  // -54
    {-0x1.2cf221df292cfp-1, 0x1.9e3784311c5cfp-1},  // -36
    {-0x1.3c6ee28349703p-2, 0x1.e6f0e3f4a619cp-1},  // -18
    {0.0, 0x1p0},                                   // 0
    {0x1.3c6ee28349703p-2, 0x1.e6f0e3f4a619cp-1},   // 18
    {0x1.2cf221df292cfp-1, 0x1.9e3784311c5cfp-1},   // 36
    {0x1.9e376a0612be4p-1, 0x1.2cf245e397ac8p-1},   // 54
    {0x1.e6f0d632c0afdp-1, 0x1.3c6f3731d2331p-2},   // 72
    {0x1.fffffffffe108p-1, 0x1.6428a6aa4625bp-20},  // 90
    {0x1.e6f0f1b687d52p-1, -0x1.3c6e8dd4be48ep-2},  // 108
    {0x1.9e379e5c22d9fp-1, -0x1.2cf1fddab866dp-1},  // 126
    {0x1.2cf269e803e5ap-1, -0x1.9e374fdb05fddp-1},  // 144
    {0x1.3c6f8be058915p-2, -0x1.e6f0c870d7977p-1},  // 162
}};

} // namespace

std::array<discVertex, discSegments> discOutline(const planet& body) {
    // Sine and cosine rounded to float first, then float products: the centre is a float point.
    const auto sinTheta = static_cast<float>(std::sin(static_cast<double>(body.theta)));
    const auto cosTheta = static_cast<float>(std::cos(static_cast<double>(body.theta)));
    const float cx = sinTheta * body.dist;
    const float cy = cosTheta * body.dist;

    std::array<discVertex, discSegments> outline{};
    for (std::size_t i = 0; i < outline.size(); ++i)
        outline[i] = {body.r * unitCircle[i].sin + cx, body.r * unitCircle[i].cos + cy, 0.0};
    return outline;
}
