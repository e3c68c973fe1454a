// A stand-in for the GL and GLUT functions the drawing calls that only counts the calls, so a
// benchmark of a frame measures this program's own work and no driver's.
#pragma once

#include <cstdint>

struct glCallCounts {
    std::uint64_t vertices = 0;
    std::uint64_t primitives = 0;
    std::uint64_t colours = 0;
};

glCallCounts& sinkCounts();
