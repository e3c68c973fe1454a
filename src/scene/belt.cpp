/*
 * Fills a ring with bodies, two successive draws placing each one.
 */
#include "scene/belt.h"

void appendBelt(std::vector<planet>& list, randomDraws& draws) {
    constexpr double innerRadius = 6;
    constexpr double width = 2;
    for (int i = 0; i < beltSize; ++i) {
        const int k1 = draws.next();
        const auto theta = static_cast<float>(k1 / double(randomDraws::max) * 2 * programPi);
        const int k2 = draws.next();
        // The double width keeps the division fractional: k2 = 0 gives 6, 32767 gives 8.
        const auto dist = static_cast<float>(k2 * width / randomDraws::max + innerRadius);
        list.emplace_back(dist, 0.1f, theta, 0.8f, 0.8f, 0.8f);
    }
}
