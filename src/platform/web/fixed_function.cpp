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

void fixedFunction::begin(primitive kind) {
    open = true;
    openKind = kind;
    openVertices.clear();
}

void fixedFunction::vertex(float x, float y, float z) {
    if (open) // outside glBegin and glEnd, GL takes no vertex
        openVertices.push_back({x, y, z, rgba});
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

batchRun& fixedFunction::runFor(batchRun::kind mode, std::size_t count) {
    if (runList.empty() || runList.back().mode != mode ||
        vertexList.size() - runList.back().firstVertex + count > runVertices)
        runList.push_back({mode, vertexList.size(), indexList.size(), 0});
    return runList.back();
}

void fixedFunction::addPoints() {
    for (const batchVertex& v : openVertices) {
        batchRun& run = runFor(batchRun::points, 1);
        indexList.push_back(static_cast<std::uint16_t>(vertexList.size() - run.firstVertex));
        vertexList.push_back(v);
        ++run.indexCount;
    }
}

// A convex polygon is the fan of triangles (0, i, i + 1) of its outline, as GL draws it. One
// too long for a run goes into several, each fan starting again from vertex 0.
void fixedFunction::addPolygon() {
    const std::size_t n = openVertices.size();
    std::size_t next = 1; // the first outline vertex after 0 that the fans have not yet reached
    while (next + 1 < n) {
        const std::size_t outline = std::min(n - next, runVertices - 1);
        batchRun& run = runFor(batchRun::triangles, outline + 1);
        const auto base = static_cast<std::uint16_t>(vertexList.size() - run.firstVertex);
        vertexList.push_back(openVertices[0]);
        vertexList.insert(vertexList.end(), openVertices.begin() + static_cast<long>(next),
                          openVertices.begin() + static_cast<long>(next + outline));
        for (std::size_t k = 1; k + 1 <= outline; ++k) {
            const auto i = static_cast<std::uint16_t>(base + k);
            indexList.insert(indexList.end(), {base, i, static_cast<std::uint16_t>(i + 1)});
            run.indexCount += 3;
        }
        next += outline - 1; // the last vertex placed begins the next fan's edge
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

void fixedFunction::drawn() {
    vertexList.clear();
    indexList.clear();
    runList.clear();
}
