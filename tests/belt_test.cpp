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

// Far into the sequence, worked out apart from this code (Python): the draws reach both ends of
// 0..32767, and a generator off by its modulus or shift drifts away from these.
TEST(RandomDraws, ReachBothEndsAndStayOnTheSequence) {
    randomDraws draws;
    int firstZero = 0, firstTop = 0, millionth = 0;
    for (int i = 1; i <= 1000000; ++i) {
        const int k = draws.next();
        if (k == 0 && firstZero == 0)
            firstZero = i;
        if (k == randomDraws::max && firstTop == 0)
            firstTop = i;
        millionth = k;
    }
    EXPECT_EQ(firstZero, 7498);
    EXPECT_EQ(firstTop, 58509);
    EXPECT_EQ(millionth, 5276);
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

// Bodies of the belt to the bit, after one body from the file. Worked out apart from this code
// (Python: theta = k1 / 32767 x 2 x 3.14159 and dist = k2 x 2 / 32767 + 6 in double, rounded to
// float once). Body 0 takes draws 16838 and 5758: its angle comes from the first draw and its
// distance from the second. Rounding the quotient to float first would move bodies 5, 99 and 199.
TEST(Belt, PinnedBodiesFollowTheFileBodies) {
    std::vector<planet> list{planet(3, 1, 0.5f, 1, 0, 0)};
    randomDraws draws;
    appendBelt(list, draws);
    ASSERT_EQ(list.size(), 201u);
    EXPECT_EQ(list[0].dist, 3.0f);
    EXPECT_EQ(list[0].theta, 0.5f);
    const struct {
        std::size_t body;
        float theta, dist;
    } cases[] = {
        {0, 3.228742f, 6.351451f},    {1, 1.939201f, 7.069063f},    {5, 0.52712977f, 6.7792597f},
        {99, 1.6577072f, 6.2133856f}, {199, 5.149151f, 6.8214364f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(list[1 + c.body].theta, c.theta);
        EXPECT_EQ(list[1 + c.body].dist, c.dist);
    }
}

} // namespace
