#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "scene/planet.h"

namespace {

std::string eightDigits(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.8g", static_cast<double>(value));
    return text;
}

TEST(KeplerSpeed, TellingValuesToTheLastDigit) {
    const struct {
        float dist;
        const char* speed;
    } cases[] = {{1, "0.0087266387"},
                 {2, "0.0030853329"},
                 {4, "0.0010908298"},
                 {6, "0.00059377257"},
                 {8, "0.00038566662"},
                 // The cube is not exact in float: one rounded in float first gives 0.0007532551.
                 {5.12f, "0.00075325515"}};
    for (const auto& c : cases)
        EXPECT_EQ(eightDigits(keplerSpeed(c.dist)), c.speed) << "dist " << c.dist;
}

TEST(KeplerSpeed, FallsWithTheOrbitRadiusToThePowerOneAndAHalf) {
    // Cubes and roots of 4 and 1/4 are exact in float, so the ratios are exact too.
    const float atOne = keplerSpeed(1);
    EXPECT_EQ(keplerSpeed(4), atOne / 8);
    EXPECT_EQ(keplerSpeed(0.25f), atOne * 8);
}

TEST(KeplerSpeed, IsFiniteForEveryRadius) {
    EXPECT_EQ(keplerSpeed(0), 0.0f);            // a body at the centre stands still
    EXPECT_EQ(keplerSpeed(1e-20f), 0.0f);       // its cube rounds to 0
    EXPECT_EQ(keplerSpeed(-4), keplerSpeed(4)); // the same circle as radius 4
    EXPECT_EQ(keplerSpeed(std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_EQ(keplerSpeed(std::numeric_limits<float>::max()), 0.0f); // its cube overflows
}

// speed, dist, r, theta, red, green, blue
std::array<float, 7> members(const planet& p) {
    return {p.getSpeed(), p.dist, p.r, p.theta, p.red, p.green, p.blue};
}

TEST(Planet, StoresItsArgumentsAndComputesTheSpeedOnce) {
    planet body(2, 0.5f, 1.25f, 0.1f, 0.2f, 0.3f);
    EXPECT_EQ(members(body),
              (std::array<float, 7>{keplerSpeed(2), 2, 0.5f, 1.25f, 0.1f, 0.2f, 0.3f}));

    // A copy carries the stored speed, not one worked out again from a changed dist.
    body.dist = 4;
    const planet copy = body;
    EXPECT_EQ(members(copy),
              (std::array<float, 7>{keplerSpeed(2), 4, 0.5f, 1.25f, 0.1f, 0.2f, 0.3f}));
}

} // namespace
