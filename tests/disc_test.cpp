#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "render/disc.h"

namespace {

// The centre is a float point: the double sine and cosine of theta rounded to float, then float
// products. The expected centres were worked out apart from this code (in Python: math.sin
// and math.cos rounded to float with struct, then the product rounded); at the last two angles
// sinf and cosf differ from that rounding by one step, and double products differ everywhere.
TEST(DiscOutline, TwentyVerticesClockwiseFromTheBottom) {
    const struct {
        float theta, dist, cx, cy;
    } cases[] = {
        {0.7f, 7.25f, 4.670578f, 5.54510593f},
        {0.671895325f, 7.25f, 4.51291084f, 5.67416382f},
        {2.28076053f, 11.5f, 8.72142982f, -7.4957757f},
        // A negative dist is drawn on the opposite side of the centre.
        {0.7f, -7.25f, -4.670578f, -5.54510593f},
    };
    const double degToRad = 3.14159 / 180;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "theta " << c.theta);
        const auto outline = discOutline(planet(c.dist, 0.75f, c.theta, 1, 1, 1));
        for (int i = 0; i < discSegments; ++i) {
            SCOPED_TRACE(i);
            const double a = (-180 + 18 * i) * degToRad;
            EXPECT_DOUBLE_EQ(outline[i].x, 0.75 * std::sin(a) + c.cx);
            EXPECT_DOUBLE_EQ(outline[i].y, 0.75 * std::cos(a) + c.cy);
            EXPECT_EQ(outline[i].z, 0.0);
        }
        // A disc of no size is its centre alone, to the last bit.
        for (const discVertex& v : discOutline(planet(c.dist, 0, c.theta, 1, 1, 1))) {
            EXPECT_EQ(v.x, c.cx);
            EXPECT_EQ(v.y, c.cy);
        }
    }
}

// Vertices as the rules round them: the double product r * sine, then the double sum with the
// float centre, each rounded where it is written. Worked out apart from this code (Python's
// doubles, with no fused multiply-add); vertices 4 and 6 come out one step off when the product
// and sum are fused into one rounding, as compilers do unless told not to.
TEST(DiscOutline, VerticesToTheLastBit) {
    const auto outline = discOutline(planet(7.25f, 0.75f, 0.671895325f, 1, 1, 1));
    const struct {
        int vertex;
        double x, y;
    } cases[] = {
        {0, 4.5129088527031627, 4.9241638183620156},
        {4, 3.7996180866730924, 5.442402208249697},
        {6, 3.7996187016758469, 5.9059273212546142},
        {15, 5.2629108428948479, 5.6741648134555476},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vertex);
        EXPECT_EQ(outline[c.vertex].x, c.x);
        EXPECT_EQ(outline[c.vertex].y, c.y);
    }
}

// A disc of radius 1 at the centre is the unit circle itself: the sine and cosine of each vertex
// angle, a x (3.14159 / 180) for a = -180, -162, ... 162 degrees, as the doubles nearest their
// exact values (worked out in Python to 80 digits with decimal's series). No C library's sin
// and cos may change them.
TEST(DiscOutline, UnitDiscIsTheUnitCircleToTheLastBit) {
    const double expected[discSegments][2] = {
        {-2.65358979335273e-06, -0.9999999999964793},
        {-0.3090192657165443, -0.9510557782885333},
        {-0.58778696973054, -0.8090157465803675},
        {-0.8090180861922142, -0.5877837495319916},
        {-0.9510570082965535, -0.3090154801462369},
        {-0.9999999999991198, 1.3267948966775328e-06},
        {-0.9510561882928809, 0.30901800386031925},
        {-0.8090165264524072, 0.5877858963320586},
        {-0.5877848229325425, 0.8090173063230227},
        {-0.30901674200355006, 0.9510565982955543},
        {0.0, 1.0},
        {0.30901674200355006, 0.9510565982955543},
        {0.5877848229325425, 0.8090173063230227},
        {0.8090165264524072, 0.5877858963320586},
        {0.9510561882928809, 0.30901800386031925},
        {0.9999999999991198, 1.3267948966775328e-06},
        {0.9510570082965535, -0.3090154801462369},
        {0.8090180861922142, -0.5877837495319916},
        {0.58778696973054, -0.8090157465803675},
        {0.3090192657165443, -0.9510557782885333},
    };
    const auto outline = discOutline(planet(0, 1, 0, 1, 1, 1));
    for (int i = 0; i < discSegments; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(outline[i].x, expected[i][0]);
        EXPECT_EQ(outline[i].y, expected[i][1]);
    }
}

TEST(DiscOutline, ThetaZeroIsStraightUpAndAQuarterTurnIsToTheRight) {
    const double tolerance = 1e-5; // pi is 3.14159 in the tessellation
    const auto up = discOutline(planet(5, 1, 0, 1, 1, 1));
    EXPECT_NEAR(up[0].x, 0, tolerance); // bottom of the disc
    EXPECT_NEAR(up[0].y, 4, tolerance);
    EXPECT_NEAR(up[5].x, -1, tolerance); // left
    EXPECT_NEAR(up[5].y, 5, tolerance);
    EXPECT_NEAR(up[10].x, 0, tolerance); // top
    EXPECT_NEAR(up[10].y, 6, tolerance);
    EXPECT_NEAR(up[15].x, 1, tolerance); // right
    EXPECT_NEAR(up[15].y, 5, tolerance);

    const auto right = discOutline(planet(5, 1, 1.5707964f, 1, 1, 1));
    EXPECT_NEAR(right[10].x, 5, tolerance);
    EXPECT_NEAR(right[10].y, 1, tolerance);
}

// The centre's sine and cosine come from the C library, which need not round them alike on every
// system. This pins them for angles all over [0, 2 pi): every 2^16th of the turn and the floats
// on either side of it, folded into one FNV-1a hash of their bits, as glibc gives them. A C
// library that rounds one of them otherwise fails it.
TEST(DiscOutline, CentresAreTheSameFloatsOnEveryRuntime) {
    constexpr int steps = 1 << 16;
    std::uint64_t hash = 0xcbf29ce484222325u;
    const auto fold = [&hash](double value) {
        const auto single = static_cast<float>(value); // a centre coordinate is a float
        std::uint32_t bits;
        std::memcpy(&bits, &single, sizeof bits);
        for (int byte = 0; byte < 4; ++byte) {
            hash ^= (bits >> (8 * byte)) & 0xffu;
            hash *= 0x100000001b3u;
        }
    };
    for (int k = 0; k < steps; ++k) {
        const auto theta = static_cast<float>(k * (6.283185307179586 / steps));
        for (const float angle :
             {std::nextafter(theta, 0.0f), theta, std::nextafter(theta, 7.0f)}) {
            // With radius 0 every vertex is the centre itself.
            const auto outline = discOutline(planet(1, 0, angle, 1, 1, 1));
            fold(outline[0].x);
            fold(outline[0].y);
        }
    }
    EXPECT_EQ(hash, 0x8fa01c7172aa0b1cu) << std::hex << hash;
}

} // namespace
