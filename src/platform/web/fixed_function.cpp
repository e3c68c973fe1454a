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

// A convex polygon is the fan of triangles (0, i, i + 1) of its outline, as GL draws it.
void fixedFunction::addPolygon() {
    const std::size_t n = vertexList.size() - openFirst;
    if (n < 3) { // no area: GL draws nothing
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

void fixedFunction::loadIdentity() {
    matrices[current] = identity();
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
}

matrix4 fixedFunction::transform() const {
    return product(matrices[projection], matrices[modelview]);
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
