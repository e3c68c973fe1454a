// How a picture too big for one of the page's tasks is drawn over several: which of a frame's
// runs each part takes, and how many vertices the next part may take. No GL here.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/web/fixed_function.h"

// A frame of more vertices than this is drawn in parts, off the screen, and shown whole after its
// last. Below it a frame is one task: that of 50,000 discs a pixel or more across, some 200 ms
// on two cores with software GL.
constexpr std::size_t wholeFrameVertices = std::size_t{1} << 20;

// What a part aims to take to draw, in milliseconds: the page answers a press between parts.
constexpr double partMilliseconds = 40;

// One past the last run of the part that begins at run `first`: the runs whose vertices stay
// within `budget`, and at least the first. `vertexCount` is the frame's vertices, where its last
// run ends.
std::size_t partEnd(const std::vector<batchRun>& runs, std::size_t vertexCount, std::size_t first,
                    std::size_t budget);

// The next part's budget of vertices, after one of `drawn` vertices took `milliseconds`: as many
// as that rate draws in partMilliseconds, at most twice the last budget (a part quick by chance
// is no measure) and at least one run's worth.
std::size_t nextPartBudget(std::size_t budget, std::size_t drawn, double milliseconds);
