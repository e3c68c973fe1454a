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
    const matrix4& transform() const { return combined; }

    // The window's pixels that clip space maps to, as glViewport gives them. Once it is known, a
    // polygon that holds no pixel's centre is left out: GL would draw none of its pixels.
    void viewport(int x, int y, int width, int height);

    // The primitives ended since the last drawn(), in the order given.
    bool pending() const { return !runList.empty(); }
    const std::vector<batchVertex>& vertices() const { return vertexList; }
    const std::vector<std::uint16_t>& indices() const { return indexList; }
    const std::vector<batchRun>& runs() const { return runList; }
    void drawn();
    // The same primitives handed over to be drawn later, over several tasks: the arrays are
    // swapped into these, and the layer goes on as after drawn(). Not while a primitive is open,
    // whose vertices drawn() keeps.
    bool primitiveOpen() const { return open; }
    void handOver(std::vector<batchVertex>& vertices, std::vector<std::uint16_t>& indices,
                  std::vector<batchRun>& runs);

  private:
    // The run of that kind for `count` vertices from vertex `first`: the last one, or a new one.
    batchRun& runFor(batchRun::kind mode, std::size_t first, std::size_t count);
    void addPoints();
    void addPolygon();
    void addLongPolygon();
    bool holdsNoPixelCentre(std::size_t first, std::size_t count);

    std::array<std::uint8_t, 4> rgba{255, 255, 255, 255}; // GL starts in white
    std::array<matrix4, 2> matrices{identity(), identity()};
    matrix4 combined = identity();
    matrixStack current = modelview;
    struct {
        bool known = false;
        double x = 0, y = 0, halfWidth = 0, halfHeight = 0; // in pixels
    } view;
    bool open = false;
    primitive openKind = points;
    std::size_t openFirst = 0; // the first vertex of the primitive begun and not yet ended
    std::vector<batchVertex> vertexList;
    std::vector<std::uint16_t> indexList;
    std::vector<batchRun> runList;
    std::vector<std::array<double, 2>> windowPoints; // room for holdsNoPixelCentre

    static matrix4 identity();
};
