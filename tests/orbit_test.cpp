#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "animation/orbit.h"

namespace {

constexpr double twoPi = 6.283185307179586;

TEST(AdvanceOrbits, KStepsAreKFloatAdditions) {
    std::vector<planet> bodies{planet(3, 1, 0.1f, 1, 0, 0), planet(1, 1, 0.5f, 0, 1, 0)};
    const int k = 500;
    float expected[2] = {0.1f, 0.5f};
    for (int i = 0; i < k; ++i) {
        advanceOrbits(bodies);
        expected[0] += keplerSpeed(3);
        expected[1] += keplerSpeed(1);
    }
    EXPECT_EQ(bodies[0].theta, expected[0]);
    EXPECT_EQ(bodies[1].theta, expected[1]);
    // One addition of k times the speed is not the same, so the check above has teeth.
    EXPECT_NE(bodies[0].theta, 0.1f + k * keplerSpeed(3));
}

TEST(WrapAngle, KeepsEveryAngleWithinZeroToTwoPi) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float in;
        float out;
    } cases[] = {
        {0.0f, 0.0f},
        {1.0f, 1.0f},
        {6.283185f, 6.283185f},                               // the largest float below 2 pi stays
        {6.2831855f, static_cast<float>(6.2831855f - twoPi)}, // float(2 pi) is above 2 pi
        {-1e-9f, 0.0f}, // 2 pi - 1e-9 rounds up to float(2 pi), which is out of range
        {7.0f, static_cast<float>(7.0 - twoPi)},
        {-1.0f, static_cast<float>(twoPi - 1.0)},
        {1e9f, static_cast<float>(std::fmod(1e9, twoPi))},
        {nan, 0.0f},
        {inf, 0.0f},
        {-inf, 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wrapAngle(c.in), c.out) << c.in;
}

TEST(AdvanceOrbits, BodiesKeepMovingAfterAFullTurnAndFromAHugeStartAngle) {
    std::vector<planet> bodies{planet(1, 1, 6.28f, 1, 0, 0), planet(8, 1, 1e9f, 1, 0, 0)};
    advanceOrbits(bodies);
    EXPECT_EQ(bodies[0].theta, static_cast<float>((6.28f + keplerSpeed(1)) - twoPi));
    for (const planet& p : bodies) {
        EXPECT_GE(p.theta, 0.0f);
        EXPECT_LT(p.theta, twoPi);
        const float before = p.theta;
        std::vector<planet> one{p};
        advanceOrbits(one);
        EXPECT_EQ(one[0].theta, before + p.getSpeed());
    }
}

} // namespace

namespace {

// Days of running at a software renderer's frame rate: without the wrap, the dist 8 body would
// freeze at theta 8192, some 18 million steps in.
TEST(AdvanceOrbits, TwentyMillionStepsKeepAnglesInRangeAndStepsWhole) {
    std::vector<planet> bodies{planet(8, 0.1f, 0, 1, 1, 1), planet(0.25f, 0.1f, 0, 1, 1, 1)};
    float lowest = 0, highest = 0;
    for (int i = 0; i < 20'000'000; ++i) {
        advanceOrbits(bodies);
        for (const planet& p : bodies) {
            lowest = std::min(lowest, p.theta);
            highest = std::max(highest, p.theta);
        }
    }
    EXPECT_GE(lowest, 0.0f);
    EXPECT_LT(highest, twoPi);
    for (planet& p : bodies) {
        const float before = p.theta;
        std::vector<planet> one{p};
        advanceOrbits(one);
        const float sum = before + p.getSpeed();
        EXPECT_EQ(one[0].theta, sum < twoPi ? sum : static_cast<float>(sum - twoPi))
            << "dist " << p.dist;
        EXPECT_NE(one[0].theta, before);
    }
}

} // namespace
