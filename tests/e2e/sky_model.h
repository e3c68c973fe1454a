// What the window must show, down to the pixel: the speed rule, the belt, the orbit step and the
// projection written a second time here from their rules, with the same roundings, and none of
// the program's code.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/picture.h"

struct skyBody {
    float dist, r, theta, red, green, blue, speed;
};

using skyRecord = std::array<float, 6>; // dist, r, theta, red, green, blue

// The records of a planets.txt, read by the program's own reader (the one part of the program
// here): for the tools that film, time or check the program on a file it is given (make
// screenshot, make bench, the installed and the web program), not for the window tests, whose
// files are written from records.
std::vector<skyRecord> recordsOfFile(const std::filesystem::path& file);

// The file's bodies, then the 200 belt bodies.
std::vector<skyBody> skyFrom(const std::vector<skyRecord>& records);
constexpr std::size_t beltCount = 200;

// One animation step: float additions, angles kept within [0, 2 pi).
void stepSky(std::vector<skyBody>& bodies);

struct skyView {
    int width, height;
    double left, right, bottom, top;
};
skyView viewFor(int width, int height);

// Continuous window coordinates of a world point, y growing downwards like the picture's rows.
struct pixelPoint {
    double x, y;
};
pixelPoint toPixel(const skyView& view, double x, double y);
pixelPoint centreOf(const skyView& view, const skyBody& body);
double pixelsPerUnit(const skyView& view);

// Every file body's colour at its centre pixel, and every belt body's grey at the pixel nearest
// its centre.
bool skyMatches(const picture& image, const skyView& view, const std::vector<skyBody>& sky,
                std::size_t fileBodies);

struct skyState {
    int steps; // from the start
    std::vector<skyBody> sky;
};

// The states, after 0..maxSteps steps from the start, that the picture matches: the steps next to
// the true count, where every body is still within its pixel.
std::vector<skyState> statesMatching(const picture& image, const skyView& view,
                                     const std::vector<skyRecord>& records, int maxSteps);

// Lit pixels that no body of the state (within a pixel of its disc) nor the centre point explains;
// grey pixels outside the belt's ring count too. At most `limit` of them, described.
std::vector<std::string> unexplainedPixels(const picture& image, const skyView& view,
                                           const std::vector<skyBody>& sky, std::size_t fileBodies,
                                           std::size_t limit = 8);

// The verdict on a stopped picture that should show the bodies of records (from what: a file's
// name, for the reason): the step counts from 0 to maxSteps that put every body where it shows,
// and the reason it is wrong, empty when no pixel is lit that those bodies do not explain.
struct skyVerdict {
    std::vector<skyState> states;
    std::string why;
    bool right() const { return why.empty(); }
    const skyState& middle() const { return states[states.size() / 2]; }
};
skyVerdict judgePicture(const picture& image, const std::vector<skyRecord>& records, int maxSteps,
                        const std::string& what);

// The centre point: lit in the belt's grey, the colour of the last body drawn.
bool centrePointIsGrey(const picture& image);
