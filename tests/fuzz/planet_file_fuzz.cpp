// Fuzz target: any bytes as planets.txt must give finite bodies, a printable warning and angles
// that stay in range, never a crash.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "animation/orbit.h"
#include "render/disc.h"
#include "scene/planet_file.h"

namespace {
void require(bool holds) {
    if (!holds)
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<planet> bodies;
    const readResult result = readPlanets(in, bodies);
    require(result.bodies == bodies.size());
    require(!result.readError);

    for (char c : describeStop("planets.txt", result))
        require(static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7f);

    for (const planet& p : bodies) {
        for (float v : {p.dist, p.r, p.theta, p.red, p.green, p.blue, p.getSpeed()})
            require(std::isfinite(v));
        for (const discVertex& v : discOutline(p))
            require(std::isfinite(v.x) && std::isfinite(v.y) && v.z == 0);
    }
    advanceOrbits(bodies);
    for (const planet& p : bodies)
        require(p.theta >= 0 && p.theta < 6.283185307179586);
    return 0;
}
