/*
 * Checks orthoBox from window sizes alone: exact edges for real windows, then only finite, ordered
 * edges for sizes without area.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "render/projection.h"

namespace {

TEST(OrthoBox, ShorterSideSpansMinus15To15) {
    // 333 / 250 = 1.332 has no exact float, and the edges are compared exactly, so the expected
    // value must go through the same rounding.
    const double wide = 15.0 * static_cast<float>(333 * 1.0 / 250); // aspect stored as a float
    const struct {
        int width, height;
        viewBox box;
    } cases[] = {
        {250, 250, {-15, 15, -15, 15}},     {500, 250, {-30, 30, -15, 15}},
        {250, 500, {-15, 15, -30, 30}},     {333, 250, {-wide, wide, -15, 15}},
        {250, 333, {-15, 15, -wide, wide}}, {1, 1, {-15, 15, -15, 15}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const viewBox box = orthoBox(c.width, c.height);
        EXPECT_EQ(box.left, c.box.left);
        EXPECT_EQ(box.right, c.box.right);
        EXPECT_EQ(box.bottom, c.box.bottom);
        EXPECT_EQ(box.top, c.box.top);
    }
}

TEST(OrthoBox, WindowsWithNoAreaGiveAFiniteBox) {
    // A plain ratio of these sides would give 0 / 0, a division by zero, zero or a negative
    // number.
    const int sizes[][2] = {{0, 0}, {0, 250}, {250, 0}, {-1, 10}};
    for (const auto& size : sizes) {
        const viewBox box = orthoBox(size[0], size[1]);
        for (double edge : {box.left, box.right, box.bottom, box.top})
            EXPECT_TRUE(std::isfinite(edge)) << size[0] << " x " << size[1];
        // Finite edges could still coincide or be swapped, hence the strict order.
        EXPECT_LT(box.left, box.right);
        EXPECT_LT(box.bottom, box.top);
    }
}

} // namespace
