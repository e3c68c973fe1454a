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

using point2 = std::array<double, 2>;

// Twice the signed area of (a, b, c): positive when they turn counter-clockwise.
double turn(const point2& a, const point2& b, const point2& c) {
    return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
}

// Whether p is in the triangle (a, b, c) or less than `margin` outside each of its edges. A
// triangle with no area (GL draws none of it) counts p near it when p is near its bounding box.
bool nearTriangle(const point2& a, const point2& b, const point2& c, const point2& p,
                  double margin) {
    const double area = turn(a, b, c);
    if (area == 0)
        return std::min({a[0], b[0], c[0]}) - margin <= p[0] &&
               p[0] <= std::max({a[0], b[0], c[0]}) + margin &&
               std::min({a[1], b[1], c[1]}) - margin <= p[1] &&
               p[1] <= std::max({a[1], b[1], c[1]}) + margin;
    const double inward = area > 0 ? 1.0 : -1.0;
    const auto within = [&](const point2& e, const point2& f) {
        const double side = inward * turn(e, f, p); // its distance inside, times |f - e|
        return side >= 0 || side >= -margin * std::hypot(f[0] - e[0], f[1] - e[1]);
    };
    return within(a, b) && within(b, c) && within(c, a);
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

// A convex polygon is the fan of triangles (0, i, i + 1) of its outline, as GL draws it.
void fixedFunction::addPolygon() {
    const std::size_t n = vertexList.size() - openFirst;
    if (n < 3) { // no area: GL draws nothing
        vertexList.resize(openFirst);
        return;
    }
    if (holdsNoPixelCentre(openFirst, n)) {
        vertexList.resize(openFirst);
        return;
    }
    if (n > runVertices)
        return addLongPolygon();
    batchRun& run = runFor(batchRun::triangles, openFirst, n);
    const auto base = static_cast<std::uint16_t>(openFirst - run.firstVertex);
    for (std::size_t k = 1; k + 1 < n; ++k) {
        const auto i = static_cast<std::uint16_t>(base + k);
        indexList.insert(indexList.end(), {base, i, static_cast<std::uint16_t>(i + 1)});
    }
    run.indexCount += 3 * (n - 2);
}

// One too long for any run goes into several, each fan starting again from vertex 0: the
// polygon's vertices are laid out anew, vertex 0 before each fan's.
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

// Without multisampling GL lights a polygon's pixel when the pixel's centre is inside it, so a
// polygon that holds no centre draws nothing, and leaving it out changes no pixel. Most discs of a
// big system are smaller than a pixel, and most hold none. Each test widens the polygon by a
// sixteenth of a pixel: twice what GL's snapping of vertices to its sub-pixel grid (at least 4
// bits, GL_SUBPIXEL_BITS) can move a vertex by, and far more than float rounding. A vertex at
// infinity or not a number, or a transform with a perspective part, keeps the polygon.
bool fixedFunction::holdsNoPixelCentre(std::size_t first, std::size_t count) {
    constexpr double margin = 1.0 / 16; // pixels
    const matrix4& m = combined;
    if (!view.known || m[3] != 0.0f || m[7] != 0.0f || m[11] != 0.0f || m[15] != 1.0f)
        return false;
    std::array<float, 3> low = {vertexList[first].x, vertexList[first].y, vertexList[first].z};
    std::array<float, 3> high = low;
    for (std::size_t v = first; v < first + count; ++v) {
        const std::array<float, 3> p = {vertexList[v].x, vertexList[v].y, vertexList[v].z};
        for (std::size_t k = 0; k < 3; ++k) {
            if (!std::isfinite(p[k])) // which min and max would pass over
                return false;
            low[k] = std::min(low[k], p[k]);
            high[k] = std::max(high[k], p[k]);
        }
    }
    // First the bounding box. A window coordinate is affine in x, y and z: over the box it
    // ranges from the sum of each term's least to the sum of each term's greatest. The centres
    // in it are at i + 0.5 for i from first[row] to last[row].
    const std::array<double, 2> half = {view.halfWidth, view.halfHeight}, origin = {view.x, view.y};
    std::array<double, 2> firstCentre{}, lastCentre{}; // whole numbers, however far off
    for (std::size_t row = 0; row < 2; ++row) {
        double least = m[12 + row], most = m[12 + row];
        for (std::size_t k = 0; k < 3; ++k) {
            const double a = m[4 * k + row];
            least += std::min(a * low[k], a * high[k]);
            most += std::max(a * low[k], a * high[k]);
        }
        firstCentre[row] = std::ceil((least + 1.0) * half[row] + origin[row] - margin - 0.5);
        lastCentre[row] = std::floor((most + 1.0) * half[row] + origin[row] + margin - 0.5);
        if (firstCentre[row] > lastCentre[row])
            return true;
        if (std::abs(firstCentre[row]) > 1e9 || std::abs(lastCentre[row]) > 1e9)
            return false; // so far off that the pixels below would not count one by one
    }
    // Then, for a polygon of a pixel or so, each centre in its box against each triangle of its
    // fan, in window coordinates. A larger one is kept: it is drawn whatever this finds.
    if ((lastCentre[0] - firstCentre[0] + 1) * (lastCentre[1] - firstCentre[1] + 1) > 4)
        return false;
    windowPoints.clear();
    for (std::size_t v = first; v < first + count; ++v) {
        const batchVertex& p = vertexList[v];
        std::array<double, 2> w{};
        for (std::size_t row = 0; row < 2; ++row)
            w[row] = (m[row] * p.x + m[4 + row] * p.y + m[8 + row] * p.z + m[12 + row] + 1.0) *
                         half[row] +
                     origin[row];
        windowPoints.push_back(w);
    }
    const auto i0 = static_cast<long>(firstCentre[0]), i1 = static_cast<long>(lastCentre[0]);
    const auto j0 = static_cast<long>(firstCentre[1]), j1 = static_cast<long>(lastCentre[1]);
    for (long i = i0; i <= i1; ++i)
        for (long j = j0; j <= j1; ++j)
            for (std::size_t k = 1; k + 1 < count; ++k)
                if (nearTriangle(windowPoints[0], windowPoints[k], windowPoints[k + 1],
                                 {static_cast<double>(i) + 0.5, static_cast<double>(j) + 0.5},
                                 margin))
                    return false;
    return true;
}

void fixedFunction::viewport(int x, int y, int width, int height) {
    if (width < 0 || height < 0) // GL refuses it and keeps the viewport it has
        return;
    view.known = true;
    view.x = x;
    view.y = y;
    view.halfWidth = width / 2.0;
    view.halfHeight = height / 2.0;
}

void fixedFunction::loadIdentity() {
    matrices[current] = identity();
    combined = product(matrices[projection], matrices[modelview]);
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
    combined = product(matrices[projection], matrices[modelview]);
}

// A primitive still open keeps its vertices: GL draws nothing between glBegin and glEnd.
void fixedFunction::drawn() {
    vertexList.erase(vertexList.begin(), vertexList.begin() + static_cast<long>(openFirst));
    openFirst = 0;
    if (!open)
        vertexList.clear();
    indexList.clear();
    runList.clear();
}

void fixedFunction::handOver(std::vector<batchVertex>& vertices,
                             std::vector<std::uint16_t>& indices, std::vector<batchRun>& runs) {
    vertexList.swap(vertices);
    indexList.swap(indices);
    runList.swap(runs);
    vertexList.clear();
    indexList.clear();
    runList.clear();
    openFirst = 0;
}
