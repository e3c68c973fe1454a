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

TEST(Belt, IsTheSameAtEveryRunAndAppendsAfterTheFileBodies) {
    std::vector<planet> first{planet(3, 1, 0, 1, 0, 0)};
    std::vector<planet> second{planet(3, 1, 0, 1, 0, 0)};
    randomDraws a, b;
    appendBelt(first, a);
    appendBelt(second, b);
    ASSERT_EQ(first.size(), 201u);
    EXPECT_EQ(first[0].red, 1.0f);
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].theta, second[i].theta);
        EXPECT_EQ(first[i].dist, second[i].dist);
    }
}

} // namespace
