#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "platform/web/fixed_function.h"
#include "platform/web/picture_parts.h"

namespace {

// Runs of these many vertices, one after the other, as fixedFunction lays them out.
std::vector<batchRun> runsOf(const std::vector<std::size_t>& sizes, std::size_t& vertexCount) {
    std::vector<batchRun> runs;
    vertexCount = 0;
    for (const std::size_t size : sizes) {
        runs.push_back({batchRun::triangles, vertexCount, 0, 0});
        vertexCount += size;
    }
    return runs;
}

TEST(PictureParts, EachPartTakesTheRunsWithinItsBudgetAndAtLeastOne) {
    std::size_t vertexCount = 0;
    const std::vector<batchRun> runs = runsOf({100, 200, 300, 50, 1000}, vertexCount);
    const struct {
        std::size_t first, budget, end;
    } cases[] = {
        {0, 300, 2},   // 100 + 200 fill it exactly
        {0, 299, 1},   // the second would go over
        {0, 10, 1},    // a run larger than the budget is a part alone
        {2, 350, 4},   // 300 + 50
        {4, 10, 5},    // the last run ends at the frame's last vertex
        {0, 10000, 5}, // the whole frame
        {5, 100, 5},   // nothing left
    };
    for (const auto& c : cases)
        EXPECT_EQ(partEnd(runs, vertexCount, c.first, c.budget), c.end)
            << "from run " << c.first << " within " << c.budget;

    // Parts one after the other cover every run once, in order.
    std::size_t next = 0, parts = 0;
    while (next < runs.size()) {
        const std::size_t end = partEnd(runs, vertexCount, next, 320);
        ASSERT_GT(end, next);
        next = end;
        ++parts;
    }
    EXPECT_EQ(parts, 4u); // 100 + 200, 300, 50, 1000
}

TEST(PictureParts, TheBudgetFollowsTheMeasuredRateWithinItsBounds) {
    const std::size_t run = fixedFunction::runVertices;
    const struct {
        std::size_t budget, drawn;
        double milliseconds;
        std::size_t next;
    } cases[] = {
        {1000000, 1000000, 80, 500000},  // twice the aim: half as many
        {1000000, 1000000, 40, 1000000}, // on the aim
        {1000000, 1000000, 10, 2000000}, // quick: at most twice as many
        {1000000, 1000000, 0, 2000000},  // too quick for the clock
        {1000000, 1000000, -1, 2000000}, // a clock gone back
        {1000000, 1000000, 100000, run}, // very slow: never below one run
        {1000000, 500000, 40, 500000},   // the rate is of what was drawn, not the budget
    };
    for (const auto& c : cases)
        EXPECT_EQ(nextPartBudget(c.budget, c.drawn, c.milliseconds), c.next)
            << c.drawn << " vertices in " << c.milliseconds << " ms";
}

} // namespace
