// The web build's GL: the GL 1 calls the program makes, kept by fixedFunction, and each frame
// handed to WebGL in a few draw calls. emscripten's general emulation of those calls makes a
// draw call of every glBegin and glEnd. WebGL is reached through emscripten's second names for
// it (emscripten_gl...), which it gives for a program that defines GL's own names, as this one
// does.
#include <GL/gl.h>
#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5_webgl.h>
#include <webgl/webgl1.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/glut.h"
#include "platform/web/fixed_function.h"
#include "platform/web/picture_parts.h"

// glut.js's: a picture under way holds the motion's next step until it is shown; one the page
// reads back in the same task (printing) may not wait.
extern "C" {
void planetsPictureBegun();
void planetsPictureEnded(int shown);
int planetsPictureMayWait();
}

namespace {

fixedFunction state;

// The position and the colour, as fixedFunction gathers them; every vertex in the point size
// that GL starts with.
const char* const vertexShader = R"(
attribute vec3 position;
attribute vec4 color;
uniform mat4 transform;
varying vec4 shade;
void main() {
    gl_Position = transform * vec4(position, 1.0);
    gl_PointSize = 1.0;
    shade = color;
})";
const char* const fragmentShader = R"(
precision mediump float;
varying vec4 shade;
void main() {
    gl_FragColor = shade;
})";
// A picture drawn off the screen, copied to it pixel for pixel: each pixel takes the texel whose
// centre is its own.
const char* const copyVertexShader = R"(
attribute vec2 corner;
void main() {
    gl_Position = vec4(corner, 0.0, 1.0);
})";
const char* const copyFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D picture;
uniform vec2 size;
void main() {
    gl_FragColor = texture2D(picture, gl_FragCoord.xy / size);
})";
constexpr GLuint positionAttribute = 0;
constexpr GLuint colorAttribute = 1;

struct webglObjects {
    GLuint program = 0, vertices = 0, indices = 0;
    GLint transform = -1;
};

// What a picture drawn in parts is drawn into, and what copies it to the screen; made when the
// first such picture is.
struct offscreenObjects {
    GLuint program = 0, corners = 0, texture = 0, framebuffer = 0;
    GLint size = -1;
    int width = 0, height = 0; // the texture's, in pixels
    bool complete = false;     // whether GL takes the texture to draw into, at that size
};

GLuint compiled(GLenum kind, const char* source) {
    const GLuint shader = emscripten_glCreateShader(kind);
    emscripten_glShaderSource(shader, 1, &source, nullptr);
    emscripten_glCompileShader(shader);
    return shader;
}

GLuint linked(const char* vertex, const char* fragment) {
    const GLuint program = emscripten_glCreateProgram();
    emscripten_glAttachShader(program, compiled(GL_VERTEX_SHADER, vertex));
    emscripten_glAttachShader(program, compiled(GL_FRAGMENT_SHADER, fragment));
    emscripten_glBindAttribLocation(program, positionAttribute, "position");
    emscripten_glBindAttribLocation(program, positionAttribute, "corner");
    emscripten_glBindAttribLocation(program, colorAttribute, "color");
    emscripten_glLinkProgram(program);
    return program;
}

// Made at the first frame, in the context GLUT has made current by then.
const webglObjects& objects() {
    static const webglObjects made = [] {
        webglObjects o;
        o.program = linked(vertexShader, fragmentShader);
        o.transform = emscripten_glGetUniformLocation(o.program, "transform");
        emscripten_glGenBuffers(1, &o.vertices);
        emscripten_glGenBuffers(1, &o.indices);
        emscripten_glEnableVertexAttribArray(positionAttribute);
        emscripten_glEnableVertexAttribArray(colorAttribute);
        return o;
    }();
    return made;
}

void useTransform(const webglObjects& o, const matrix4& transform) {
    emscripten_glUseProgram(o.program);
    emscripten_glUniformMatrix4fv(o.transform, 1, GL_FALSE, transform.data());
}

// The buffer's store is kept from frame to frame and grown, never shrunk: a new store each frame
// is memory the browser maps and frees again, megabytes of it for a big system.
void growVertexStore(const webglObjects& o, std::size_t count) {
    emscripten_glBindBuffer(GL_ARRAY_BUFFER, o.vertices);
    static std::size_t stored = 0; // bytes
    const std::size_t bytes = count * sizeof(batchVertex);
    if (bytes > stored) {
        stored = bytes + bytes / 2;
        emscripten_glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(stored), nullptr,
                                GL_STREAM_DRAW);
    }
}

void sendVertices(const std::vector<batchVertex>& vertices, std::size_t from, std::size_t to) {
    emscripten_glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(from * sizeof(batchVertex)),
                               static_cast<GLsizeiptr>((to - from) * sizeof(batchVertex)),
                               vertices.data() + from);
}

// Frame after frame the same bodies make the same indices: only their positions change. With
// some bodies left out, as fewer polygons of the same sizes they make the first indices of the
// same list. Sent again only when they are not the start of what was sent, they are a quarter
// less to send a frame.
void sendIndices(const webglObjects& o, const std::vector<std::uint16_t>& indices) {
    emscripten_glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, o.indices);
    static std::vector<std::uint16_t> sent;
    if (indices.size() > sent.size() || !std::equal(indices.begin(), indices.end(), sent.begin())) {
        emscripten_glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                                static_cast<GLsizeiptr>(indices.size() * sizeof(indices[0])),
                                indices.data(), GL_STATIC_DRAW);
        sent = indices;
    }
}

void drawRuns(const std::vector<batchRun>& runs, std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < to; ++k) {
        const batchRun& run = runs[k];
        // WebGL takes buffer offsets where GL's pointers would go.
        const std::size_t at = run.firstVertex * sizeof(batchVertex);
        emscripten_glVertexAttribPointer(positionAttribute, 3, GL_FLOAT, GL_FALSE,
                                         sizeof(batchVertex), reinterpret_cast<const void*>(at));
        emscripten_glVertexAttribPointer(
            colorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(batchVertex),
            reinterpret_cast<const void*>(at + offsetof(batchVertex, rgba)));
        emscripten_glDrawElements(
            run.mode == batchRun::points ? GL_POINTS : GL_TRIANGLES,
            static_cast<GLsizei>(run.indexCount), GL_UNSIGNED_SHORT,
            reinterpret_cast<const void*>(run.firstIndex * sizeof(std::uint16_t)));
    }
}

// A glClear waits for what follows it: a frame that turns out too big for one task is cleared
// and drawn off the screen instead, and the screen keeps the last picture until it is whole.
GLbitfield clearPending = 0;
std::array<GLint, 4> viewportBox{}; // as the program last gave it

void applyClear() {
    if (clearPending)
        emscripten_glClear(clearPending);
    clearPending = 0;
}

// The primitives ended so far, drawn with the matrices they were given under: before anything
// that changes the matrices or the framebuffer, and at the end of the frame.
void drawPending() {
    applyClear();
    if (!state.pending())
        return;
    const webglObjects& o = objects();
    useTransform(o, state.transform());
    growVertexStore(o, state.vertices().size());
    sendVertices(state.vertices(), 0, state.vertices().size());
    sendIndices(o, state.indices());
    drawRuns(state.runs(), 0, state.runs().size());
    state.drawn();
}

bool drawingBufferSize(int& width, int& height) {
    return emscripten_webgl_get_drawing_buffer_size(emscripten_webgl_get_current_context(), &width,
                                                    &height) == EMSCRIPTEN_RESULT_SUCCESS &&
           width > 0 && height > 0;
}

// The texture a picture in parts is drawn into, as large as the drawing buffer.
const offscreenObjects& offscreen(int width, int height) {
    static offscreenObjects o;
    if (!o.program) {
        o.program = linked(copyVertexShader, copyFragmentShader);
        o.size = emscripten_glGetUniformLocation(o.program, "size");
        emscripten_glGenBuffers(1, &o.corners);
        emscripten_glBindBuffer(GL_ARRAY_BUFFER, o.corners);
        const std::array<float, 8> corners = {-1, -1, 1, -1, -1, 1, 1, 1};
        emscripten_glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners.data(), GL_STATIC_DRAW);
        emscripten_glGenTextures(1, &o.texture);
        emscripten_glBindTexture(GL_TEXTURE_2D, o.texture);
        for (const GLenum filter : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER})
            emscripten_glTexParameteri(GL_TEXTURE_2D, filter, GL_NEAREST);
        // WebGL 1 samples a texture of any size only when it does not repeat.
        for (const GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
            emscripten_glTexParameteri(GL_TEXTURE_2D, wrap, GL_CLAMP_TO_EDGE);
        emscripten_glGenFramebuffers(1, &o.framebuffer);
    }
    if (o.width != width || o.height != height) {
        emscripten_glBindTexture(GL_TEXTURE_2D, o.texture);
        emscripten_glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA,
                                GL_UNSIGNED_BYTE, nullptr);
        emscripten_glBindFramebuffer(GL_FRAMEBUFFER, o.framebuffer);
        emscripten_glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                          o.texture, 0);
        // A canvas larger than the GPU's textures, or no memory for one: drawn whole instead.
        o.complete = emscripten_glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        emscripten_glBindFramebuffer(GL_FRAMEBUFFER, 0);
        o.width = width;
        o.height = height;
    }
    return o;
}

// A frame too big for one task: its arrays, kept until its last part is drawn, and how far it
// has come. Between parts the page answers presses and keys.
struct {
    bool underWay = false;
    long timer = 0;
    std::vector<batchVertex> vertices;
    std::vector<std::uint16_t> indices;
    std::vector<batchRun> runs;
    matrix4 transform{};
    std::array<GLint, 4> viewport{};
    int width = 0, height = 0; // the drawing buffer's, in pixels
    std::size_t next = 0;      // the first run not yet drawn
    // Vertices a part, kept from picture to picture as the measure of this GPU.
    std::size_t budget = wholeFrameVertices / 2;
} inParts;

// The picture under way ended: shown, or left for a newer frame.
void endParts(bool shown) {
    if (!inParts.underWay)
        return;
    inParts.underWay = false;
    if (inParts.timer)
        emscripten_clear_timeout(inParts.timer);
    inParts.timer = 0;
    planetsPictureEnded(shown);
}

void showOffscreen(const offscreenObjects& off) {
    emscripten_glBindFramebuffer(GL_FRAMEBUFFER, 0);
    emscripten_glViewport(0, 0, off.width, off.height);
    emscripten_glUseProgram(off.program);
    emscripten_glUniform2f(off.size, static_cast<float>(off.width), static_cast<float>(off.height));
    emscripten_glBindTexture(GL_TEXTURE_2D, off.texture);
    emscripten_glBindBuffer(GL_ARRAY_BUFFER, off.corners);
    emscripten_glDisableVertexAttribArray(colorAttribute);
    emscripten_glVertexAttribPointer(positionAttribute, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    emscripten_glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    emscripten_glEnableVertexAttribArray(colorAttribute);
    emscripten_glViewport(viewportBox[0], viewportBox[1], viewportBox[2], viewportBox[3]);
}

void drawNextPart(void*) {
    inParts.timer = 0;
    int width = 0, height = 0;
    if (!drawingBufferSize(width, height) || width != inParts.width || height != inParts.height ||
        viewportBox != inParts.viewport)
        return endParts(false); // resized: the program draws its frame anew
    const offscreenObjects& off = offscreen(width, height);
    const webglObjects& o = objects();
    const double began = emscripten_get_now(); // ms
    emscripten_glBindFramebuffer(GL_FRAMEBUFFER, off.framebuffer);
    useTransform(o, inParts.transform);
    const std::size_t end =
        partEnd(inParts.runs, inParts.vertices.size(), inParts.next, inParts.budget);
    const std::size_t from = inParts.runs[inParts.next].firstVertex;
    const std::size_t to =
        end < inParts.runs.size() ? inParts.runs[end].firstVertex : inParts.vertices.size();
    emscripten_glBindBuffer(GL_ARRAY_BUFFER, o.vertices);
    sendVertices(inParts.vertices, from, to);
    emscripten_glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, o.indices);
    drawRuns(inParts.runs, inParts.next, end);
    // Waited for, so that the part's time is its drawing's and not only its commands', and no
    // part runs ahead of the picture on the screen. Reading a pixel back waits for the drawing
    // in the three engines tried; glFinish did not in Chromium, whose parts then grew to whole
    // pictures of 600 ms.
    std::array<std::uint8_t, 4> pixel{};
    emscripten_glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    inParts.budget = nextPartBudget(inParts.budget, to - from, emscripten_get_now() - began);
    inParts.next = end;
    emscripten_glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (inParts.next < inParts.runs.size()) {
        inParts.timer = emscripten_set_timeout(drawNextPart, 0, nullptr);
        return;
    }
    showOffscreen(off);
    endParts(true);
}

// At the frame's end: a frame of more vertices than one task should draw is drawn in parts, when
// nothing of it is drawn yet and the page will not read it back at once.
bool drawnInParts() {
    int width = 0, height = 0;
    if (!clearPending || state.primitiveOpen() || state.vertices().size() <= wholeFrameVertices ||
        !planetsPictureMayWait() || !drawingBufferSize(width, height))
        return false;
    const offscreenObjects& off = offscreen(width, height);
    if (!off.complete)
        return false;
    state.handOver(inParts.vertices, inParts.indices, inParts.runs);
    inParts.transform = state.transform();
    inParts.viewport = viewportBox;
    inParts.width = width;
    inParts.height = height;
    inParts.next = 0;
    const webglObjects& o = objects();
    growVertexStore(o, inParts.vertices.size());
    sendIndices(o, inParts.indices);
    emscripten_glBindFramebuffer(GL_FRAMEBUFFER, off.framebuffer);
    emscripten_glClear(clearPending);
    emscripten_glBindFramebuffer(GL_FRAMEBUFFER, 0);
    clearPending = 0;
    inParts.underWay = true;
    planetsPictureBegun();
    inParts.timer = emscripten_set_timeout(drawNextPart, 0, nullptr);
    return true;
}

} // namespace

extern "C" {

// The program draws points and convex polygons; the fan GL_POLYGON becomes is the same
// triangles for GL_TRIANGLE_FAN. Other kinds are not drawn.
void glBegin(GLenum mode) {
    if (mode == GL_POINTS)
        state.begin(fixedFunction::points);
    else if (mode == GL_POLYGON || mode == GL_TRIANGLE_FAN)
        state.begin(fixedFunction::polygon);
}
void glEnd() {
    state.end();
}

// GL keeps every vertex as float, also those it is given as doubles.
void glVertex3f(GLfloat x, GLfloat y, GLfloat z) {
    state.vertex(x, y, z);
}
void glVertex3d(GLdouble x, GLdouble y, GLdouble z) {
    state.vertex(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}
void glColor3f(GLfloat red, GLfloat green, GLfloat blue) {
    state.color(red, green, blue);
}

void glMatrixMode(GLenum mode) {
    state.matrixMode(mode == GL_PROJECTION ? fixedFunction::projection : fixedFunction::modelview);
}
void glLoadIdentity() {
    drawPending();
    state.loadIdentity();
}
void glOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear,
             GLdouble zFar) {
    drawPending();
    state.ortho(left, right, bottom, top, zNear, zFar);
}

// Every disc is of one colour, which flat and smooth shading draw alike.
void glShadeModel(GLenum) {}

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    drawPending();
    emscripten_glViewport(x, y, width, height);
    if (width >= 0 && height >= 0)
        viewportBox = {x, y, width, height};
    state.viewport(x, y, width, height);
}
// A new frame: the picture still under way is of an older one, and is not shown.
void glClear(GLbitfield mask) {
    drawPending();
    endParts(false);
    clearPending = mask;
}
void glClearColor(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) {
    applyClear();
    emscripten_glClearColor(red, green, blue, alpha);
}

// The browser shows the canvas once the frame's handler returns; the frame must be drawn by then.
void glutSwapBuffers() {
    if (drawnInParts())
        return;
    drawPending();
    planetsPictureEnded(1);
}

} // extern "C"
