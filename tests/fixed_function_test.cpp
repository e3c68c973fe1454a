#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "platform/web/fixed_function.h"
#include "render/disc.h"
#include "render/projection.h"

namespace {

// What the runs draw, primitive by primitive, with the vertices each index picks: the batch as
// WebGL reads it, whatever way it is cut into runs.
struct drawnPoint {
    float x, y;
    std::array<std::uint8_t, 4> rgba;
    bool operator==(const drawnPoint& o) const { return x == o.x && y == o.y && rgba == o.rgba; }
};
struct drawn {
    std::vector<std::vector<drawnPoint>> points, triangles; // one a point, three a triangle
    std::vector<batchRun::kind> order;                      // the kind of each run in turn
};

drawn drawnOf(const fixedFunction& gl) {
    drawn out;
    for (const batchRun& run : gl.runs()) {
        out.order.push_back(run.mode);
        const std::size_t size = run.mode == batchRun::points ? 1 : 3;
        EXPECT_EQ(run.indexCount % size, 0u);
        for (std::size_t i = 0; i < run.indexCount; i += size) {
            std::vector<drawnPoint> primitive;
            for (std::size_t k = 0; k < size; ++k) {
                const std::size_t index = gl.indices().at(run.firstIndex + i + k);
                EXPECT_LT(index, fixedFunction::runVertices);
                const batchVertex& v = gl.vertices().at(run.firstVertex + index);
                primitive.push_back({v.x, v.y, v.rgba});
            }
            (run.mode == batchRun::points ? out.points : out.triangles).push_back(primitive);
        }
    }
    return out;
}

// Vertex i of a test polygon: on a parabola, so that no two are alike.
float heightOf(int i) {
    return static_cast<float>(i) * static_cast<float>(i);
}

void polygon(fixedFunction& gl, int n, float at = 0) {
    gl.begin(fixedFunction::polygon);
    for (int i = 0; i < n; ++i)
        gl.vertex(at + static_cast<float>(i), heightOf(i), 0);
    gl.end();
}

// The fan (0, i, i + 1) of polygon(n, at) in one colour.
std::vector<std::vector<drawnPoint>> fanOf(int n, std::array<std::uint8_t, 4> rgba, float at = 0) {
    auto p = [&](int i) { return drawnPoint{at + static_cast<float>(i), heightOf(i), rgba}; };
    std::vector<std::vector<drawnPoint>> fan;
    for (int i = 1; i + 1 < n; ++i)
        fan.push_back({p(0), p(i), p(i + 1)});
    return fan;
}

constexpr std::array<std::uint8_t, 4> white{255, 255, 255, 255};

TEST(FixedFunction, AFrameIsItsPrimitivesInOrderEachInTheColourCurrentAtItsVertices) {
    fixedFunction gl;
    gl.begin(fixedFunction::points); // before any colour: GL's white
    gl.vertex(0, 0, 0);
    gl.end();
    gl.color(1, 0, 0.5f);
    polygon(gl, 20);
    gl.color(0, 1, 0);
    polygon(gl, 4, 100);
    gl.begin(fixedFunction::points);
    gl.vertex(1, 2, 0);
    gl.vertex(3, 4, 0);
    gl.end();

    const drawn d = drawnOf(gl);
    EXPECT_EQ(d.order, (std::vector<batchRun::kind>{batchRun::points, batchRun::triangles,
                                                    batchRun::points}));
    const std::array<std::uint8_t, 4> red{255, 0, 128, 255}, green{0, 255, 0, 255};
    auto fans = fanOf(20, red);
    const auto second = fanOf(4, green, 100);
    fans.insert(fans.end(), second.begin(), second.end());
    EXPECT_EQ(d.triangles, fans);
    EXPECT_EQ(d.points, (std::vector<std::vector<drawnPoint>>{
                            {{0, 0, white}}, {{1, 2, green}}, {{3, 4, green}}}));

    // The next frame starts empty, in the colour the last one ended with.
    gl.drawn();
    EXPECT_FALSE(gl.pending());
    gl.begin(fixedFunction::points);
    gl.vertex(0, 0, 0);
    gl.end();
    EXPECT_EQ(drawnOf(gl).points, (std::vector<std::vector<drawnPoint>>{{{0, 0, green}}}));
}

TEST(FixedFunction, WhatGLDrawsNothingOfLeavesNothing) {
    fixedFunction gl;
    gl.vertex(1, 1, 0); // outside begin and end
    polygon(gl, 2);     // no area
    polygon(gl, 0);
    gl.end(); // with nothing begun
    EXPECT_FALSE(gl.pending());
    EXPECT_TRUE(gl.vertices().empty());

    // Begun again before its end: only what follows counts.
    gl.begin(fixedFunction::polygon);
    gl.vertex(5, 5, 0);
    gl.vertex(6, 6, 0);
    polygon(gl, 3);
    EXPECT_EQ(drawnOf(gl).triangles, fanOf(3, white));
    EXPECT_EQ(gl.vertices().size(), 3u);

    // What was ended is drawn, while a primitive begun stays whole until its end.
    gl.begin(fixedFunction::polygon);
    gl.vertex(0, heightOf(0), 0);
    gl.drawn();
    gl.vertex(1, heightOf(1), 0);
    gl.vertex(2, heightOf(2), 0);
    gl.end();
    EXPECT_EQ(drawnOf(gl).triangles, fanOf(3, white));
    EXPECT_EQ(gl.vertices().size(), 3u);
}

TEST(FixedFunction, ColoursAreClampedAndRoundedToEightBits) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float c;
        std::uint8_t channel;
    } cases[] = {{0, 0},      {1, 255}, {0.5f, 128},     {0.498f, 127},      {-0.5f, 0},
                 {1.5f, 255}, {nan, 0}, {1 / 255.0f, 1}, {254.5f / 255, 255}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.c);
        fixedFunction gl;
        gl.color(c.c, 0, 1);
        gl.begin(fixedFunction::points);
        gl.vertex(0, 0, 0);
        gl.end();
        EXPECT_EQ(gl.vertices().at(0).rgba, (std::array<std::uint8_t, 4>{c.channel, 0, 255, 255}));
    }
}

// 16-bit indices: a run never holds more vertices than they reach. A polygon goes whole into a
// run, and one too long for any run is drawn by fans that share its vertex 0.
TEST(FixedFunction, RunsAreCutWhereSixteenBitIndicesEnd) {
    for (int sides : {20, 65536, 65537, 200000}) {
        SCOPED_TRACE(sides);
        fixedFunction gl;
        const int polygons = sides == 20 ? 4000 : 2; // 80,000 vertices of discs
        std::vector<std::vector<drawnPoint>> expected;
        for (int p = 0; p < polygons; ++p) {
            polygon(gl, sides, static_cast<float>(p * 1000));
            const auto fan = fanOf(sides, white, static_cast<float>(p * 1000));
            expected.insert(expected.end(), fan.begin(), fan.end());
        }
        const drawn d = drawnOf(gl);
        EXPECT_EQ(d.triangles, expected);
        EXPECT_GT(d.order.size(), 1u);
        const auto& runs = gl.runs();
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const std::size_t end =
                i + 1 < runs.size() ? runs[i + 1].firstVertex : gl.vertices().size();
            EXPECT_LE(end - runs[i].firstVertex, fixedFunction::runVertices);
        }
        if (sides == 20) { // whole discs: 3,276 to a run, the next disc's 20 not split
            EXPECT_EQ(runs.at(1).firstVertex, 3276u * 20);
        }
    }
}

// A frame handed over, to be drawn over several tasks, is the frame as gathered; the next one
// is gathered afresh, from vertex 0, and leaves the one handed over as it was.
TEST(FixedFunction, AFrameHandedOverIsKeptWhileTheNextIsGathered) {
    const auto bytesOf = [](const auto& v) {
        const auto* p = reinterpret_cast<const unsigned char*>(v.data());
        return std::vector<unsigned char>(p, p + v.size() * sizeof(v[0]));
    };
    fixedFunction gl;
    std::vector<batchVertex> vertices;
    std::vector<std::uint16_t> indices;
    std::vector<batchRun> runs;
    std::vector<unsigned char> heldVertices, heldIndices;
    std::size_t heldRuns = 0;
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        gl.begin(fixedFunction::points);
        gl.vertex(0, 0, 0);
        gl.end();
        for (int p = 0; p < 4000 + frame; ++p)
            polygon(gl, 20, static_cast<float>(frame * 100000 + p));
        // Gathering this frame left the last one handed over as it was.
        EXPECT_EQ(bytesOf(vertices), heldVertices);
        EXPECT_EQ(bytesOf(indices), heldIndices);
        EXPECT_EQ(runs.size(), heldRuns);
        EXPECT_EQ(gl.runs().front().firstVertex, 0u);
        heldVertices = bytesOf(gl.vertices());
        heldIndices = bytesOf(gl.indices());
        heldRuns = gl.runs().size();
        ASSERT_FALSE(gl.primitiveOpen());
        gl.handOver(vertices, indices, runs);
        EXPECT_FALSE(gl.pending());
        EXPECT_TRUE(gl.vertices().empty() && gl.indices().empty());
        EXPECT_EQ(bytesOf(vertices), heldVertices);
        EXPECT_EQ(bytesOf(indices), heldIndices);
        EXPECT_EQ(runs.size(), heldRuns);
    }
}

// Points too: 70,000 in one glBegin go into two runs, each point whole.
TEST(FixedFunction, PointsPastSixteenBitIndicesGoIntoANewRun) {
    fixedFunction gl;
    gl.begin(fixedFunction::points);
    std::vector<std::vector<drawnPoint>> expected;
    for (int i = 0; i < 70000; ++i) {
        gl.vertex(static_cast<float>(i), 0, 0);
        expected.push_back({{static_cast<float>(i), 0, white}});
    }
    gl.end();
    const drawn d = drawnOf(gl);
    EXPECT_EQ(d.points, expected);
    ASSERT_EQ(gl.runs().size(), 2u);
    EXPECT_EQ(gl.runs()[1].firstVertex, fixedFunction::runVertices);
}

// The window's view, as the program sets it: the box's corners go to the corners of clip space.
TEST(FixedFunction, TheViewTakesTheBoxToClipSpace) {
    for (const auto& size : {std::array<int, 2>{250, 250}, {640, 250}, {250, 641}}) {
        SCOPED_TRACE(size[0]);
        fixedFunction gl;
        gl.matrixMode(fixedFunction::projection);
        gl.ortho(5, 6, 7, 8, 1, 2); // gone at the next identity
        gl.loadIdentity();
        const viewBox box = orthoBox(size[0], size[1]);
        gl.ortho(box.left, box.right, box.bottom, box.top, -1, 1);
        gl.matrixMode(fixedFunction::modelview);
        gl.loadIdentity();
        const matrix4 m = gl.transform();
        auto clip = [&](double x, double y, double z) {
            std::array<float, 4> out{};
            const float v[4] = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z),
                                1};
            for (int row = 0; row < 4; ++row)
                for (int k = 0; k < 4; ++k)
                    out[row] += m[k * 4 + row] * v[k];
            return out;
        };
        for (const auto& [x, y, z, want] :
             {std::tuple{box.left, box.bottom, 1.0, std::array<float, 4>{-1, -1, -1, 1}},
              std::tuple{box.right, box.top, -1.0, std::array<float, 4>{1, 1, 1, 1}},
              std::tuple{0.0, 0.0, 0.0, std::array<float, 4>{0, 0, 0, 1}}}) {
            const auto c = clip(x, y, z);
            for (int i = 0; i < 4; ++i)
                EXPECT_NEAR(c[i], want[i], 1e-6) << i;
        }
    }
    // A modelview matrix of its own comes after the projection: here a second ortho on it,
    // which halves the view.
    fixedFunction gl;
    gl.matrixMode(fixedFunction::modelview);
    gl.ortho(-2, 2, -2, 2, -1, 1);
    const matrix4 m = gl.transform();
    EXPECT_FLOAT_EQ(m[0], 0.5f);
    EXPECT_FLOAT_EQ(m[5], 0.5f);
    EXPECT_FLOAT_EQ(m[10], -1.0f);
}

// A view of one unit a pixel (a pixel to a unit times `scale`), with its pixels' centres at
// (i + 0.5, j + 0.5) units.
fixedFunction pixelView(int width, int height, double scale = 1) {
    fixedFunction gl;
    gl.matrixMode(fixedFunction::projection);
    gl.ortho(0, width / scale, 0, height / scale, -1, 1);
    gl.matrixMode(fixedFunction::modelview);
    gl.viewport(0, 0, width, height);
    return gl;
}

// Whether the polygon is kept for drawing.
bool kept(fixedFunction& gl, const std::vector<std::array<float, 2>>& outline) {
    gl.begin(fixedFunction::polygon);
    for (const auto& [x, y] : outline)
        gl.vertex(x, y, 0);
    gl.end();
    const bool any = gl.pending();
    gl.drawn();
    return any;
}

std::vector<std::array<float, 2>> box(float x0, float y0, float x1, float y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

TEST(FixedFunction, APolygonIsLeftOutOnlyWhenItHoldsNoPixelCentre) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct polygonCase {
        const char* what;
        double scale;
        std::vector<std::array<float, 2>> outline;
        bool kept;
    };
    for (const polygonCase& c : {
             polygonCase{"within one pixel, clear of its centre", 1, box(0.7f, 0.7f, 0.9f, 0.9f),
                         false},
             polygonCase{"round a centre", 1, box(0.4f, 0.4f, 0.6f, 0.6f), true},
             polygonCase{"a centre at its corner", 1, box(0.5f, 0.5f, 0.9f, 0.9f), true},
             polygonCase{"a centre just outside: kept, GL may snap it in", 1,
                         box(0.55f, 0.55f, 0.9f, 0.9f), true},
             polygonCase{"a column between two centres", 1, box(2.1f, 0.0f, 2.4f, 5.0f), false},
             polygonCase{"a row between two centres", 1, box(0.0f, 3.6f, 5.0f, 3.9f), false},
             polygonCase{"round a centre in x, none in y", 1, box(0.45f, 0.6f, 0.55f, 0.9f), false},
             polygonCase{"its box round a centre, itself clear of it",
                         1,
                         {{0.2f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.8f}},
                         false},
             polygonCase{"its box round a centre, its edge just past it",
                         1,
                         {{0.05f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.95f}},
                         true},
             polygonCase{"a fan that is not convex, its last triangle round a centre",
                         1,
                         {{0.0f, 0.0f}, {0.9f, 0.1f}, {0.3f, 0.3f}, {0.8f, 0.6f}, {0.1f, 0.9f}},
                         true},
             polygonCase{"two pixels a unit: a centre at 1.5 px", 2, box(0.7f, 0.7f, 0.9f, 0.9f),
                         true},
             polygonCase{"a vertex not a number", 1, box(0.7f, 0.7f, nan, 0.9f), true},
             polygonCase{"far off, where a double's steps are many pixels", 1,
                         box(1e20f, 1e20f, 1e20f, 1e20f), true},
         }) {
        SCOPED_TRACE(c.what);
        fixedFunction gl = pixelView(10, 10, c.scale);
        EXPECT_EQ(kept(gl, c.outline), c.kept);
    }
    // The viewport's size scales the polygon: the same box at 1.1, 1.4 and 2 pixels a unit.
    fixedFunction scaled = pixelView(10, 10);
    for (const auto& [size, drawn] : {std::pair{11, false}, {14, false}, {20, true}}) {
        scaled.viewport(0, 0, size, size);
        EXPECT_EQ(kept(scaled, box(0.7f, 0.7f, 0.9f, 0.9f)), drawn) << size;
    }
    // Until GL is told where the pixels are, nothing is left out; a viewport GL refuses changes
    // nothing either.
    fixedFunction unknown;
    EXPECT_TRUE(kept(unknown, box(0.7f, 0.7f, 0.9f, 0.9f)));
    fixedFunction refused = pixelView(10, 10);
    refused.viewport(0, 0, -20, 20);
    EXPECT_TRUE(kept(refused, box(0.4f, 0.4f, 0.6f, 0.6f)));
}

// Twice the area of (a, b, c), signed: which side of the line a-b the point c is on.
double sideOf(const std::array<double, 2>& a, const std::array<double, 2>& b,
              const std::array<double, 2>& c) {
    return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
}

// The program's own discs, small ones strewn over its view at 250 x 250 pixels: every one left
// out holds no pixel's centre in any triangle of its fan, counting a centre a thousandth of a pixel
// outside as in. Enough of both kinds come, or the check would see nothing.
TEST(FixedFunction, NoDiscLeftOutHoldsAPixelCentre) {
    constexpr int side = 250;
    fixedFunction gl;
    gl.matrixMode(fixedFunction::projection);
    const viewBox box = orthoBox(side, side);
    gl.ortho(box.left, box.right, box.bottom, box.top, -1, 1);
    gl.matrixMode(fixedFunction::modelview);
    gl.viewport(0, 0, side, side);
    const auto toWindow = [&](const discVertex& v) {
        return std::array<double, 2>{
            (static_cast<float>(v.x) - box.left) / (box.right - box.left) * side,
            (static_cast<float>(v.y) - box.bottom) / (box.top - box.bottom) * side};
    };
    std::mt19937 random(41);
    std::uniform_real_distribution<float> dist(0.5f, 14.0f), radius(0.005f, 0.15f),
        angle(0.0f, 6.3f);
    int left = 0, kept = 0;
    for (int n = 0; n < 20000; ++n) {
        const planet body(dist(random), radius(random), angle(random), 1, 1, 1);
        const auto outline = discOutline(body);
        gl.begin(fixedFunction::polygon);
        for (const discVertex& v : outline)
            gl.vertex(static_cast<float>(v.x), static_cast<float>(v.y), 0);
        gl.end();
        const bool drawnAtAll = gl.pending();
        gl.drawn();
        if (drawnAtAll) {
            ++kept;
            continue;
        }
        ++left;
        const auto centre = toWindow(outline[0]);
        for (int i = static_cast<int>(centre[0]) - 2; i <= static_cast<int>(centre[0]) + 2; ++i)
            for (int j = static_cast<int>(centre[1]) - 2; j <= static_cast<int>(centre[1]) + 2;
                 ++j) {
                const std::array<double, 2> p{i + 0.5, j + 0.5};
                for (std::size_t k = 1; k + 1 < outline.size(); ++k) {
                    const auto a = toWindow(outline[0]), b = toWindow(outline[k]),
                               c = toWindow(outline[k + 1]);
                    const double area = sideOf(a, b, c);
                    if (area == 0) // GL draws no pixel of it
                        continue;
                    // p at most a thousandth of a pixel outside the edge from e to f
                    const auto within = [&](const auto& e, const auto& f) {
                        return (area > 0 ? 1 : -1) * sideOf(e, f, p) >=
                               -1e-3 * std::hypot(f[0] - e[0], f[1] - e[1]);
                    };
                    const bool inside = within(a, b) && within(b, c) && within(c, a);
                    ASSERT_FALSE(inside)
                        << "disc " << n << " holds the centre of pixel (" << i << ", " << j << ")";
                }
            }
    }
    EXPECT_GT(left, 2000);
    EXPECT_GT(kept, 2000);
}

} // namespace
