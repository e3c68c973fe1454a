/*
 * Rebuilds the sky for a number of steps and compares it with a picture. judgePicture ties the
 * parts together: viewFor fits the view to the picture's size, statesMatching walks the sky of
 * skyFrom forward with stepSky and keeps the states whose body centres match, and
 * unexplainedPixels looks for lit pixels that such a state leaves over. File bodies come first in
 * a sky and belt bodies after them; fileBodies is the index where the belt begins, and both checks
 * choose their colours by it.
 */
#include "e2e/sky_model.h"

#include <cmath>
#include <cstdint>
#include <sstream>
#include <utility>

namespace {

constexpr double twoPi = 6.283185307179586;
// 0.8 * 255 = 204, the 0.8f that skyFrom gives the belt bodies.
const rgb beltGrey{204, 204, 204};

float speedAt(float dist) {
    const double d = std::fabs(dist);
    if (d == 0)
        return 0.0f;
    const auto cube = static_cast<float>(d * d * d);
    const auto root = static_cast<float>(std::sqrt(static_cast<double>(cube)));
    return static_cast<float>(3.14159 / 360 / root);
}

// The C standard's sample rand() from seed 1.
class sampleRand {
  public:
    int next() {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) & 0x7fff);
    }

  private:
    std::uint32_t seed = 1;
};

skyBody makeBody(const skyRecord& f) {
    return {f[0], f[1], f[2], f[3], f[4], f[5], speedAt(f[0])};
}

bool colourAt(const picture& image, pixelPoint p, rgb wanted) {
    // floor, not a bare cast, which would turn -0.3 into pixel 0; a centre outside the picture
    // counts as no match.
    const int x = static_cast<int>(std::floor(p.x)), y = static_cast<int>(std::floor(p.y));
    return image.contains(x, y) && near(image.at(x, y), wanted);
}

} // namespace

std::vector<skyBody> skyFrom(const std::vector<skyRecord>& records) {
    std::vector<skyBody> sky;
    for (const skyRecord& f : records)
        sky.push_back(makeBody(f));
    sampleRand draws;
    for (std::size_t i = 0; i < beltCount; ++i) {
        // Two statements, because the angle must take the first draw and the distance the second.
        // From seed 1 the draws are 16838 and 5758: an angle of about 3.229 and a distance of
        // about 6.351, within the belt's 6 to 8.
        const int angleDraw = draws.next();
        const int distDraw = draws.next();
        const auto theta = static_cast<float>(angleDraw / 32767.0 * 2 * 3.14159);
        const auto dist = static_cast<float>(distDraw * 2.0 / 32767 + 6);
        sky.push_back(makeBody({dist, 0.1f, theta, 0.8f, 0.8f, 0.8f}));
    }
    return sky;
}

void stepSky(std::vector<skyBody>& bodies) {
    for (skyBody& b : bodies) {
        // The sum is rounded to float at each step, so step k has to be reached by k additions;
        // theta + k * speed would drift away from it.
        b.theta += b.speed;
        if (b.theta >= twoPi)
            b.theta = static_cast<float>(b.theta - twoPi);
    }
}

// The shorter side spans 30 units and the longer one more, so a unit is equally long both ways:
// 800 x 400 gives 60 by 30 units.
skyView viewFor(int width, int height) {
    if (width >= height) {
        const double a = static_cast<float>(double(width) / height);
        return {width, height, -15 * a, 15 * a, -15, 15};
    }
    const double a = static_cast<float>(double(height) / width);
    return {width, height, -15, 15, -15 * a, 15 * a};
}

pixelPoint toPixel(const skyView& v, double x, double y) {
    return {(x - v.left) / (v.right - v.left) * v.width,
            (v.top - y) / (v.top - v.bottom) * v.height};
}

// Angle 0 points straight up and growing angles turn clockwise: in a 600 x 600 picture, distance 6
// at angle 0 lies at (300, 180).
pixelPoint centreOf(const skyView& v, const skyBody& b) {
    return toPixel(v, std::sin(b.theta) * b.dist, std::cos(b.theta) * b.dist);
}

double pixelsPerUnit(const skyView& v) {
    return v.width / (v.right - v.left);
}

bool skyMatches(const picture& image, const skyView& view, const std::vector<skyBody>& sky,
                std::size_t fileBodies) {
    for (std::size_t i = 0; i < sky.size(); ++i) {
        const skyBody& b = sky[i];
        // A disc holds the centre of the pixel its own centre is in once its inner radius
        // (0.988 r, for 20 sides) is past half a pixel's diagonal; a smaller one may light none.
        if (b.r * pixelsPerUnit(view) < 0.75)
            continue;
        const rgb colour = i < fileBodies ? fromGl(b.red, b.green, b.blue) : beltGrey;
        if (!colourAt(image, centreOf(view, b), colour))
            return false;
    }
    return true;
}

std::vector<skyState> statesMatching(const picture& image, const skyView& view,
                                     const std::vector<skyRecord>& records, int maxSteps) {
    std::vector<skyBody> sky = skyFrom(records);
    std::vector<skyState> found;
    // Step 0 is the unmoved start. Gaps between matches are tolerated up to 1000 steps: after a
    // last match at 5000 the search gives up at 6001. With no match at all it runs to maxSteps.
    for (int k = 0; k <= maxSteps; ++k, stepSky(sky)) {
        if (skyMatches(image, view, sky, records.size()))
            found.push_back({k, sky});
        else if (!found.empty() && k > found.back().steps + 1000)
            break; // the matching steps lie together: past them, nothing matches again
    }
    return found;
}

std::vector<std::string> unexplainedPixels(const picture& image, const skyView& view,
                                           const std::vector<skyBody>& sky, std::size_t fileBodies,
                                           std::size_t limit) {
    const double scale = pixelsPerUnit(view);
    const pixelPoint centre = toPixel(view, 0, 0);
    // The belt's distances, widened by a belt body's radius and one pixel: at 20 pixels a unit,
    // 117 to 163 pixels from the centre.
    const double ringInner = (6 - 0.1) * scale - 1, ringOuter = (8 + 0.1) * scale + 1;
    std::vector<std::string> found;
    for (int y = 0; y < image.height && found.size() < limit; ++y)
        for (int x = 0; x < image.width && found.size() < limit; ++x) {
            const rgb c = image.at(x, y);
            if (c.isBlack())
                continue;
            const double px = x + 0.5, py = y + 0.5;
            const double fromCentre = std::hypot(px - centre.x, py - centre.y);
            if (fromCentre < 1.5 && (near(c, beltGrey) || c == rgb{255, 255, 255}))
                continue; // the centre point
            bool explained = false;
            for (std::size_t i = 0; i < sky.size() && !explained; ++i) {
                const skyBody& b = sky[i];
                const bool belt = i >= fileBodies;
                const rgb colour = belt ? beltGrey : fromGl(b.red, b.green, b.blue);
                const pixelPoint p = centreOf(view, b);
                explained = near(c, colour) && std::hypot(px - p.x, py - p.y) <= b.r * scale + 1 &&
                            (!belt || (fromCentre >= ringInner && fromCentre <= ringOuter));
            }
            if (!explained) {
                std::ostringstream text;
                text << "(" << x << ", " << y << ") is " << int(c.r) << "," << int(c.g) << ","
                     << int(c.b);
                found.push_back(text.str());
            }
        }
    return found;
}

bool centrePointIsGrey(const picture& image) {
    // The centre of an even-sized picture is the corner shared by four pixels, so any of the four
    // may be the lit one.
    const int cx = image.width / 2, cy = image.height / 2;
    for (int y = cy - 1; y <= cy; ++y)
        for (int x = cx - 1; x <= cx; ++x)
            if (image.contains(x, y) && near(image.at(x, y), beltGrey))
                return true;
    return false;
}

skyVerdict judgePicture(const picture& image, const std::vector<skyRecord>& records, int maxSteps,
                        const std::string& what) {
    const skyView view = viewFor(image.width, image.height);
    skyVerdict verdict{statesMatching(image, view, records, maxSteps), ""};
    if (verdict.states.empty()) {
        verdict.why = "no number of steps up to " + std::to_string(maxSteps) +
                      " puts the bodies of " + what + " where the " + std::to_string(image.width) +
                      "x" + std::to_string(image.height) + " picture shows them";
        return verdict;
    }
    // Every lit pixel explained by one of the matching steps: tried from the middle outwards. The
    // bodies' places match over a run of steps, in which the fastest body may move a pixel or
    // more on a large picture, so the middle step alone may not be the one drawn.
    const std::size_t count = verdict.states.size(), middle = count / 2;
    const auto explains = [&](std::size_t at) {
        return unexplainedPixels(image, view, verdict.states[at].sky, records.size(), 1).empty();
    };
    // With five states the order is 2, 1, 3, 0, 4. The bounds are tested before explains because
    // the indexes are unsigned and middle - d would wrap. On success why stays empty, which is
    // what right() reads.
    for (std::size_t d = 0; d <= middle || middle + d < count; ++d)
        if ((d <= middle && explains(middle - d)) ||
            (d > 0 && middle + d < count && explains(middle + d)))
            return verdict;
    // Said of the step that leaves the fewest pixels unexplained: its first is the likeliest fault.
    std::vector<std::string> fewest;
    // Each state reached here has at least one stray pixel, so fewest is empty only before the
    // first state and front() below is valid. Equal counts, including those cut off at 64, keep
    // the earlier state.
    for (const skyState& state : verdict.states) {
        auto stray = unexplainedPixels(image, view, state.sky, records.size(), 64);
        if (fewest.empty() || stray.size() < fewest.size())
            fewest = std::move(stray);
    }
    verdict.why = "lit where nothing should be: " + fewest.front();
    return verdict;
}
