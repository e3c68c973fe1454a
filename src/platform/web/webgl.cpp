// The web build's GL: the GL 1 calls the program makes, kept by fixedFunction, and each frame
// handed to WebGL in a few draw calls. emscripten's general emulation of those calls makes a
// draw call of every glBegin and glEnd. WebGL is reached through emscripten's second names for
// it (emscripten_gl...), which it gives for a program that defines GL's own names, as this one
// does.
#include <GL/gl.h>
#include <webgl/webgl1.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/glut.h"
#include "platform/web/fixed_function.h"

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
constexpr GLuint positionAttribute = 0;
constexpr GLuint colorAttribute = 1;

struct webglObjects {
    GLuint program = 0, vertices = 0, indices = 0;
    GLint transform = -1;
};

GLuint compiled(GLenum kind, const char* source) {
    const GLuint shader = emscripten_glCreateShader(kind);
    emscripten_glShaderSource(shader, 1, &source, nullptr);
    emscripten_glCompileShader(shader);
    return shader;
}

// Made at the first frame, in the context GLUT has made current by then.
const webglObjects& objects() {
    static const webglObjects made = [] {
        webglObjects o;
        o.program = emscripten_glCreateProgram();
        emscripten_glAttachShader(o.program, compiled(GL_VERTEX_SHADER, vertexShader));
        emscripten_glAttachShader(o.program, compiled(GL_FRAGMENT_SHADER, fragmentShader));
        emscripten_glBindAttribLocation(o.program, positionAttribute, "position");
        emscripten_glBindAttribLocation(o.program, colorAttribute, "color");
        emscripten_glLinkProgram(o.program);
        o.transform = emscripten_glGetUniformLocation(o.program, "transform");
        emscripten_glGenBuffers(1, &o.vertices);
        emscripten_glGenBuffers(1, &o.indices);
        emscripten_glEnableVertexAttribArray(positionAttribute);
        emscripten_glEnableVertexAttribArray(colorAttribute);
        return o;
    }();
    return made;
}

// The primitives ended so far, drawn with the matrices they were given under: before anything
// that changes the matrices or the framebuffer, and at the end of the frame.
void drawPending() {
    if (!state.pending())
        return;
    const webglObjects& o = objects();
    emscripten_glUseProgram(o.program);
    const matrix4& transform = state.transform();
    emscripten_glUniformMatrix4fv(o.transform, 1, GL_FALSE, transform.data());

    const auto& vertices = state.vertices();
    const auto& indices = state.indices();
    emscripten_glBindBuffer(GL_ARRAY_BUFFER, o.vertices);
    // The buffer's store is kept from frame to frame and grown, never shrunk: a new store each
    // frame is memory the browser maps and frees again, megabytes of it for a big system.
    static std::size_t stored = 0; // bytes
    const std::size_t bytes = vertices.size() * sizeof(batchVertex);
    if (bytes > stored) {
        stored = bytes + bytes / 2;
        emscripten_glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(stored), nullptr,
                                GL_STREAM_DRAW);
    }
    emscripten_glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
    emscripten_glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, o.indices);
    // Frame after frame the same bodies make the same indices: only their positions change.
    // With some bodies left out, as fewer polygons of the same sizes they make the first indices
    // of the same list. Sent again only when they are not the start of what was sent, they are a
    // quarter less to send a frame.
    static std::vector<std::uint16_t> sent;
    if (indices.size() > sent.size() || !std::equal(indices.begin(), indices.end(), sent.begin())) {
        emscripten_glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                                static_cast<GLsizeiptr>(indices.size() * sizeof(indices[0])),
                                indices.data(), GL_STATIC_DRAW);
        sent = indices;
    }
    for (const batchRun& run : state.runs()) {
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
            reinterpret_cast<const void*>(run.firstIndex * sizeof(indices[0])));
    }
    state.drawn();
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
    state.viewport(x, y, width, height);
}
void glClear(GLbitfield mask) {
    drawPending();
    emscripten_glClear(mask);
}

// The browser shows the canvas once the frame's handler returns; the frame must be drawn by then.
void glutSwapBuffers() {
    drawPending();
}

} // extern "C"
