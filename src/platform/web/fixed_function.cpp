#include "platform/web/fixed_function.h"

#include <algorithm>
#include <cmath>

namespace {

// GL clamps a colour to [0, 1] and stores round(c x 255) in an 8-bit channel. NaN gives 0.
std::uint8_t channel(float c) {
    const float clamped = c > 0.0f ? (c < 1.0f ? c : 1.0f) : 0.0f;
    return static_cast<std::uint8_t>(std::lround(clamped * 255.0f));
}

matrix4 product(const matrix4& a, const matrix4& b) {
    matrix4 m{};
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 4; ++k)
                m[column * 4 + row] += a[k * 4 + row] * b[column * 4 + k];
    return m;
}

} // namespace

matrix4 fixedFunction::identity() {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

void fixedFunction::color(float red, float green, float blue) {
    rgba = {channel(red), channel(green), channel(blue), 255};
}

// A vertex goes straight into the frame's array, where a run of WebGL's can draw it as it lies.
void fixedFunction::begin(primitive kind) {
    if (open) // begun again before its end: the vertices given so far make nothing
        vertexList.resize(openFirst);
    open = true;
    openKind = kind;
    openFirst = vertexList.size();
}

void fixedFunction::vertex(float x, float y, float z) {
    if (open) // outside glBegin and glEnd, GL takes no vertex
        vertexList.push_back({x, y, z, rgba});
}

void fixedFunction::end() {
    if (!open)
        return;
    open = false;
    if (openKind == points)
        addPoints();
    else
        addPolygon();
}

batchRun& fixedFunction::runFor(batchRun::kind mode, std::size_t first, std::size_t count) {
    if (runList.empty() || runList.back().mode != mode ||
        first + count - runList.back().firstVertex > runVertices)
        runList.push_back({mode, first, indexList.size(), 0});
    return runList.back();
}

void fixedFunction::addPoints() {
    for (std::size_t v = openFirst; v < vertexList.size(); ++v) {
        batchRun& run = runFor(batchRun::points, v, 1);
        indexList.push_back(static_cast<std::uint16_t>(v - run.firstVertex));
        ++run.indexCount;
    }
}

// A convex polygon is the fan of triangles (0, i, i + 1) of its outline, as GL draws it. The
// triangles that cover no pixel centre are left out, and the vertices only they used.
void fixedFunction::addPolygon() {
    const std::size_t n = vertexList.size() - openFirst;
    if (n > runVertices)
        return addLongPolygon();
    if (n < 3) { // no area: GL draws nothing
        vertexList.resize(openFirst);
        return;
    }
    openKept.assign(n, 0); // for each vertex, 1 + where it goes; 0 when no triangle kept uses it
    openFans.clear();
    if (windowKnown) {
        openWindow.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            const batchVertex& v = vertexList[openFirst + i];
            for (int axis = 0; axis < 2; ++axis) {
                const auto& row = toWindow[axis];
                openWindow[i][axis] = row[0] * v.x + row[1] * v.y + row[2] * v.z + row[3];
            }
        }
    }
    for (std::size_t k = 1; k + 1 < n; ++k)
        if (!windowKnown || mayCoverACentre(0, k, k + 1)) {
            openFans.push_back(k);
            openKept[0] = openKept[k] = openKept[k + 1] = 1;
        }
    // The vertices kept move down, in order, over those left out.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (openKept[i] != 0) {
            vertexList[openFirst + kept] = vertexList[openFirst + i];
            openKept[i] = ++kept;
        }
    vertexList.resize(openFirst + kept);
    if (openFans.empty()) // every triangle a sliver between pixel centres
        return;
    batchRun& run = runFor(batchRun::triangles, openFirst, kept);
    const std::size_t base = openFirst - run.firstVertex;
    auto index = [&](std::size_t i) { return static_cast<std::uint16_t>(base + openKept[i] - 1); };
    for (const std::size_t k : openFans)
        indexList.insert(indexList.end(), {index(0), index(k), index(k + 1)});
    run.indexCount += 3 * openFans.size();
}

// One too long for any run goes into several, each fan starting again from vertex 0: the
// polygon's vertices are laid out anew, vertex 0 before each fan's. All its triangles are kept.
void fixedFunction::addLongPolygon() {
    const std::vector<batchVertex> outline(vertexList.begin() + static_cast<long>(openFirst),
                                           vertexList.end());
    vertexList.resize(openFirst);
    const std::size_t n = outline.size();
    std::size_t next = 1; // the first outline vertex after 0 that the fans have not yet reached
    while (next + 1 < n) {
        const std::size_t count = std::min(n - next, runVertices - 1);
        batchRun& run = runFor(batchRun::triangles, vertexList.size(), count + 1);
        const auto base = static_cast<std::uint16_t>(vertexList.size() - run.firstVertex);
        vertexList.push_back(outline[0]);
        vertexList.insert(vertexList.end(), outline.begin() + static_cast<long>(next),
                          outline.begin() + static_cast<long>(next + count));
        for (std::size_t k = 1; k + 1 <= count; ++k) {
            const auto i = static_cast<std::uint16_t>(base + k);
            indexList.insert(indexList.end(), {base, i, static_cast<std::uint16_t>(i + 1)});
            run.indexCount += 3;
        }
        next += count - 1; // the last vertex placed begins the next fan's edge
    }
}

namespace {

// Further than the GPU's own rounding of a vertex could take it (float arithmetic, then a
// rasteriser's snapping to 1/256 pixel or finer), in pixels.
constexpr double centreMargin = 1.0 / 16;

// The pixels k, from first to last, whose centre k + 0.5 may lie within [low, high] widened by
// the margin: none when the first is past the last. low and high are finite.
std::array<int, 2> centresWithin(double low, double high, int first, int last) {
    return {
        static_cast<int>(std::max(std::ceil(low - centreMargin - 0.5), static_cast<double>(first))),
        static_cast<int>(
            std::min(std::floor(high + centreMargin - 0.5), static_cast<double>(last)))};
}

} // namespace

// A pixel centre may be covered unless an edge has it outside, by more than the margin. The
// triangles of a disc a pixel or two wide lie between pixel centres, most of them.
bool fixedFunction::mayCoverACentre(std::size_t a, std::size_t b, std::size_t c) const {
    const std::array<std::array<double, 2>, 3> corner{openWindow[a], openWindow[b], openWindow[c]};
    for (const auto& p : corner)
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]))
            return true;                     // what GL makes of it is its own
    std::array<std::array<int, 2>, 2> range; // the candidate pixels, x then y
    for (int axis = 0; axis < 2; ++axis) {
        const double p = corner[0][axis], q = corner[1][axis], r = corner[2][axis];
        const int first = axis == 0 ? area.x : area.y;
        const int size = axis == 0 ? area.width : area.height;
        range[axis] =
            centresWithin(std::min({p, q, r}), std::max({p, q, r}), first, first + size - 1);
        if (range[axis][0] > range[axis][1])
            return false; // no centre within reach
    }
    constexpr long fewCentres = 16; // more than this many, and the triangle is no sliver
    const double twiceArea = (corner[1][0] - corner[0][0]) * (corner[2][1] - corner[0][1]) -
                             (corner[1][1] - corner[0][1]) * (corner[2][0] - corner[0][0]);
    if (long{range[0][1] - range[0][0] + 1} * (range[1][1] - range[1][0] + 1) > fewCentres ||
        !(std::abs(twiceArea) > 1e-9)) // which side is inside is too fine to tell
        return true;
    // Each edge as a x px + b x py + c, positive inside, and how far below 0 it may go while
    // within the margin.
    const double inside = twiceArea > 0 ? 1 : -1;
    double edge[3][4];
    for (int e = 0; e < 3; ++e) {
        const auto& from = corner[e];
        const auto& to = corner[(e + 1) % 3];
        const double dx = (to[0] - from[0]) * inside, dy = (to[1] - from[1]) * inside;
        edge[e][0] = -dy;
        edge[e][1] = dx;
        edge[e][2] = dy * from[0] - dx * from[1];
        edge[e][3] = -centreMargin * std::sqrt(dx * dx + dy * dy);
    }
    for (int row = range[1][0]; row <= range[1][1]; ++row)
        for (int column = range[0][0]; column <= range[0][1]; ++column) {
            const double x = column + 0.5, y = row + 0.5;
            if (edge[0][0] * x + edge[0][1] * y + edge[0][2] >= edge[0][3] &&
                edge[1][0] * x + edge[1][1] * y + edge[1][2] >= edge[1][3] &&
                edge[2][0] * x + edge[2][1] * y + edge[2][2] >= edge[2][3])
                return true;
        }
    return false;
}

void fixedFunction::viewport(int x, int y, int width, int height) {
    area = {x, y, width, height};
    areaKnown = true;
    windowChanged();
}

void fixedFunction::sampledAtCentres(bool yes) {
    centres = yes;
    windowChanged();
}

// Window x = (clip x + 1) x width / 2 + viewport x, and so for y: clip w is 1 under the
// orthographic matrices that are all this GL has.
void fixedFunction::windowChanged() {
    const matrix4 m = transform();
    windowKnown = areaKnown && centres;
    if (!windowKnown)
        return;
    const double half[2] = {area.width / 2.0, area.height / 2.0};
    const double origin[2] = {area.x + half[0], area.y + half[1]};
    for (int axis = 0; axis < 2; ++axis) {
        for (int k = 0; k < 4; ++k)
            toWindow[axis][k] = m[k * 4 + axis] * half[axis];
        toWindow[axis][3] += origin[axis];
    }
}

void fixedFunction::loadIdentity() {
    matrices[current] = identity();
    windowChanged();
}

// GL multiplies the current matrix by the orthographic one, worked out from float arguments.
void fixedFunction::ortho(double left, double right, double bottom, double top, double zNear,
                          double zFar) {
    const auto l = static_cast<float>(left), r = static_cast<float>(right);
    const auto b = static_cast<float>(bottom), t = static_cast<float>(top);
    const auto n = static_cast<float>(zNear), f = static_cast<float>(zFar);
    matrix4 o = identity(); // column-major: the translation is the last column
    o[0] = 2.0f / (r - l);
    o[5] = 2.0f / (t - b);
    o[10] = -2.0f / (f - n);
    o[12] = -(r + l) / (r - l);
    o[13] = -(t + b) / (t - b);
    o[14] = -(f + n) / (f - n);
    matrices[current] = product(matrices[current], o);
    windowChanged();
}

matrix4 fixedFunction::transform() const {
    return product(matrices[projection], matrices[modelview]);
}

void fixedFunction::drawn() {
    vertexList.clear();
    indexList.clear();
    runList.clear();
}
