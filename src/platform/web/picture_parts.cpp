/*
 * Splits a frame's runs into parts by vertex count, and turns a part's measured drawing time into
 * the next part's budget.
 */
#include "platform/web/picture_parts.h"

#include <algorithm>

namespace {

// A run stores no vertex count: it reaches to the next run's first vertex, the last run to
// vertexCount.
std::size_t runVertexCount(const std::vector<batchRun>& runs, std::size_t vertexCount,
                           std::size_t k) {
    const std::size_t end = k + 1 < runs.size() ? runs[k + 1].firstVertex : vertexCount;
    return end - runs[k].firstVertex;
}

} // namespace

std::size_t partEnd(const std::vector<batchRun>& runs, std::size_t vertexCount, std::size_t first,
                    std::size_t budget) {
    if (first >= runs.size())
        return runs.size();
    std::size_t end = first + 1;
    std::size_t taken = runVertexCount(runs, vertexCount, first);
    while (end < runs.size()) {
        const std::size_t more = runVertexCount(runs, vertexCount, end);
        if (taken + more > budget)
            break;
        taken += more;
        ++end;
    }
    return end;
}

std::size_t nextPartBudget(std::size_t budget, std::size_t drawn, double milliseconds) {
    const std::size_t most = 2 * budget;
    // Negated so that NaN returns here too and zero never reaches the division.
    if (!(milliseconds > 0)) // too quick for the clock, or no measure at all
        return most;
    const double rate = static_cast<double>(drawn) / milliseconds; // vertices a millisecond
    const double aimed = rate * partMilliseconds;
    // Compared as double, before the cast could overflow. 524288 vertices in 80 ms aim at 262144.
    if (aimed >= static_cast<double>(most))
        return most;
    return std::max(fixedFunction::runVertices, static_cast<std::size_t>(aimed));
}
