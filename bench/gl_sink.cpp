/*
 * Replaces GL and GLUT functions with ones that draw nothing. Vertex, colour and begin calls add
 * to one shared tally; the others have no effect. The frame benchmark zeroes that tally through
 * sinkCounts() before its loop and reads the vertex total after it.
 */
#include "gl_sink.h"

#include "benchmark/benchmark.h"
#include "platform/glut.h"

glCallCounts& sinkCounts() {
    // Lives as long as the process, so counts add up across runs until a caller assigns {} through
    // the reference.
    static glCallCounts counts;
    return counts;
}

// Each vertex's coordinates are made observable, or the compiler could drop their arithmetic.
void glVertex3d(GLdouble x, GLdouble y, GLdouble z) {
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(y);
    benchmark::DoNotOptimize(z);
    ++sinkCounts().vertices;
}
void glVertex3f(GLfloat x, GLfloat y, GLfloat z) {
    // One sum depends on all three coordinates, so observing it keeps each one's arithmetic.
    benchmark::DoNotOptimize(x + y + z);
    ++sinkCounts().vertices;
}
void glBegin(GLenum) {
    // The mode is ignored: a point and a polygon each count as one.
    ++sinkCounts().primitives;
}
void glEnd() {}
void glColor3f(GLfloat r, GLfloat g, GLfloat b) {
    benchmark::DoNotOptimize(r + g + b);
    ++sinkCounts().colours;
}
void glClear(GLbitfield) {}
void glutSwapBuffers() {}
void glutPostRedisplay() {}

// Not called by a frame, but the GL layer's library refers to them.
void glClearColor(GLclampf, GLclampf, GLclampf, GLclampf) {}
void glShadeModel(GLenum) {}
void glViewport(GLint, GLint, GLsizei, GLsizei) {}
void glMatrixMode(GLenum) {}
void glLoadIdentity() {}
void glOrtho(GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble) {}
void glutInit(int*, char**) {}
void glutInitDisplayMode(unsigned int) {}
void glutInitWindowSize(int, int) {}
void glutInitWindowPosition(int, int) {}
int glutCreateWindow(const char*) {
    // GLUT numbers windows from 1, so this reads as a valid window.
    return 1;
}
void glutDisplayFunc(void (*)()) {}
void glutReshapeFunc(void (*)(int, int)) {}
void glutMouseFunc(void (*)(int, int, int, int)) {}
void glutIdleFunc(void (*)()) {}
void glutWindowStatusFunc(void (*)(int)) {}
