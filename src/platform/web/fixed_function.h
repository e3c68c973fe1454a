// What fixed-function GL keeps for the calls the program makes, for a GL that keeps none of it
// (WebGL): the current colour, the two matrices, and a frame's primitives gathered into arrays
// that a few draw calls take. No GL here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

using matrix4 = std::array<float, 16>; // column-major, as GL's; GL keeps its matrices in float

struct batchVertex {
    float x, y, z;
    std::array<std::uint8_t, 4> rgba; // the current colour, as the framebuffer's 8-bit channels
};
static_assert(sizeof(batchVertex) == 16, "the GL layer hands the array over as it is");

// One draw call: indexCount indices from firstIndex, each counted from firstVertex.
struct batchRun {
    enum kind { points, triangles } mode;
    std::size_t firstVertex, firstIndex, indexCount;
};

class fixedFunction {
  public:
    enum primitive { points, polygon };
    enum matrixStack { projection, modelview };

    // Indices are 16-bit, all that WebGL 1 promises: a run holds at most this many vertices.
    static constexpr std::size_t runVertices = 65536;

    void color(float red, float green, float blue);
    void begin(primitive kind);
    void vertex(float x, float y, float z);
    void end();

    void matrixMode(matrixStack stack) { current = stack; }
    void loadIdentity();
    void ortho(double left, double right, double bottom, double top, double zNear, double zFar);
    // Projection times modelview: what takes a vertex to clip space.
    matrix4 transform() const;

    // The primitives ended since the last drawn(), in the order given.
    bool pending() const { return !runList.empty(); }
    const std::vector<batchVertex>& vertices() const { return vertexList; }
    const std::vector<std::uint16_t>& indices() const { return indexList; }
    const std::vector<batchRun>& runs() const { return runList; }
    void drawn();

  private:
    // The run of that kind for `count` vertices from vertex `first`: the last one, or a new one.
    batchRun& runFor(batchRun::kind mode, std::size_t first, std::size_t count);
    void addPoints();
    void addPolygon();
    void addLongPolygon();

    std::array<std::uint8_t, 4> rgba{255, 255, 255, 255}; // GL starts in white
    std::array<matrix4, 2> matrices{identity(), identity()};
    matrixStack current = modelview;
    bool open = false;
    primitive openKind = points;
    std::size_t openFirst = 0; // the first vertex of the primitive begun and not yet ended
    std::vector<batchVertex> vertexList;
    std::vector<std::uint16_t> indexList;
    std::vector<batchRun> runList;

    static matrix4 identity();
};
