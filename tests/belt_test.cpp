#include <gtest/gtest.h>

#include <vector>

#include "scene/belt.h"

namespace {

TEST(RandomDraws, IsTheCStandardSampleGeneratorFromSeedOne) {
    randomDraws draws;
    const int expected[] = {16838, 5758, 10113, 17515, 31051, 5627, 23010, 7419};
    for (int value : expected)
        EXPECT_EQ(draws.next(), value);
}

TEST(RandomDraws, StaysWithinZeroTo32767) {
    randomDraws draws;
    int low = randomDraws::max, high = 0;
    for (int i = 0; i < 1000000; ++i) {
        const int k = draws.next();
        low = std::min(low, k);
        high = std::max(high, k);
    }
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, randomDraws::max);
}

TEST(Belt, TwoHundredGreyBodiesBetweenRadiiSixAndEight) {
    std::vector<planet> belt;
    randomDraws draws;
    appendBelt(belt, draws);
    ASSERT_EQ(belt.size(), 200u);
    for (const planet& p : belt) {
        EXPECT_GE(p.dist, 6.0f);
        EXPECT_LE(p.dist, 8.0f);
        EXPECT_GE(p.theta, 0.0f);
        EXPECT_LE(p.theta, 6.2831802f);
        EXPECT_EQ(p.r, 0.1f);
        EXPECT_EQ(p.red, 0.8f);
        EXPECT_EQ(p.green, 0.8f);
        EXPECT_EQ(p.blue, 0.8f);
        EXPECT_EQ(p.getSpeed(), keplerSpeed(p.dist));
    }
}

TEST(Belt, AngleComesFromTheFirstDrawAndDistanceFromTheSecond) {
    std::vector<planet> belt;
    randomDraws draws;
    appendBelt(belt, draws);
    // 16838 / 32767 x 2 x 3.14159 and 5758 x 2 / 32767 + 6.
    EXPECT_EQ(belt[0].theta, 3.2287419f);
    EXPECT_EQ(belt[0].dist, 6.3514509f);
    // 10113 and 17515.
    EXPECT_EQ(belt[1].theta, 1.939201f);
    EXPECT_EQ(belt[1].dist, 7.0690632f);
}

// Every one of the 200, to the bit: the angle is the draw over 32767 times 2 pi, all in double,
// rounded to float once at the end. (Rounding the quotient to float first moves 65 of them.)
TEST(Belt, EveryBodyIsTheFormulaOfItsTwoDrawsAndFollowsTheFileBodies) {
    std::vector<planet> list{planet(3, 1, 0.5f, 1, 0, 0)};
    randomDraws belt, reference;
    appendBelt(list, belt);
    ASSERT_EQ(list.size(), 201u);
    EXPECT_EQ(list[0].dist, 3.0f);
    EXPECT_EQ(list[0].theta, 0.5f);
    EXPECT_EQ(list[0].red, 1.0f);
    for (std::size_t i = 1; i < list.size(); ++i) {
        SCOPED_TRACE(i);
        const double k1 = reference.next(), k2 = reference.next();
        EXPECT_EQ(list[i].theta, static_cast<float>(k1 / 32767 * 2 * 3.14159));
        EXPECT_EQ(list[i].dist, static_cast<float>(k2 * 2 / 32767 + 6));
    }
}

} // namespace
