// The generated belt: small grey bodies between orbit radii 6 and 8.
#pragma once

#include <cstdint>
#include <vector>

#include "scene/planet.h"

// Integers from 0 to 32767 in the same sequence on every platform and at every run: the C
// standard's sample rand(), started from rand()'s default seed of 1. The C library's own rand()
// has a wider range on glibc, which the belt's formulas do not expect.
class randomDraws {
  public:
    static constexpr int max = 32767;

    int next() {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state / 65536u) % 32768u);
    }

  private:
    std::uint32_t state = 1;
};

constexpr int beltSize = 200;

// Appends beltSize bodies; each takes its angle from one draw, then its distance from the next.
void appendBelt(std::vector<planet>& list, randomDraws& draws);
