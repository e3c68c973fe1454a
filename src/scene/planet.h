// One orbiting body, and the program-wide list of them.
#pragma once

#include <cfloat>
#include <vector>

// Every value of the model is rounded where the code stores or converts it, and nowhere else.
// That cannot hold where floats and doubles are worked out in wider registers, as x87 arithmetic
// does (32-bit x86 without SSE2, or MSVC's /fp:fast, which makes this -1).
static_assert(FLT_EVAL_METHOD == 0, "floating-point arithmetic must round to each operation's type "
                                    "(on x86, build with SSE2: -msse2 -mfpmath=sse, /arch:SSE2)");

// The program's pi, to five decimals: the speeds and the belt's angles are worked out with it,
// and depend on it to the last bit.
constexpr double programPi = 3.14159;

// Angles are radians: 0 is straight above the centre, growing values turn clockwise.
// Distances and radii are world units.
class planet {
  public:
    planet(float dist, float r, float theta, float red, float green, float blue);

    // Radians added to theta at each animation step.
    float getSpeed() const { return speed; }

  private:
    float speed;

  public:
    float dist;
    float r;
    float theta;
    float red;
    float green;
    float blue;
};

// Angle per step for an orbit of radius dist, falling with dist to the power 1.5 (Kepler's third
// law). A body that would get no finite speed (dist 0, or a cube that underflows) stands still.
float keplerSpeed(float dist);

// Drawing order and step order. Filled once at start-up, then only its angles change.
extern std::vector<planet> planets;
