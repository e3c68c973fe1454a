#include <gtest/gtest.h>

#include <cmath>

#include "render/disc.h"

namespace {

TEST(DiscOutline, TwentyVerticesClockwiseFromTheBottom) {
    const planet body(7.25f, 0.75f, 0.7f, 1, 1, 1);
    const auto outline = discOutline(body);

    // The centre is a float point: float sine and cosine, float products.
    const float cx = static_cast<float>(std::sin(0.7f)) * 7.25f;
    const float cy = static_cast<float>(std::cos(0.7f)) * 7.25f;
    const double degToRad = 3.14159 / 180;
    for (int i = 0; i < discSegments; ++i) {
        SCOPED_TRACE(i);
        const double a = (-180 + 18 * i) * degToRad;
        EXPECT_DOUBLE_EQ(outline[i].x, 0.75 * std::sin(a) + cx);
        EXPECT_DOUBLE_EQ(outline[i].y, 0.75 * std::cos(a) + cy);
        EXPECT_EQ(outline[i].z, 0.0);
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

} // namespace
