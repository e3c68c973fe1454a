/*
 * Defines the GL and GLUT functions themselves, so that program code linked with them leaves a
 * list in memory. Each one appends a single entry to the list behind recordedCalls, in call order,
 * and none runs a handler it is given. A test clears the list, runs the code under test, then
 * compares names, arguments or handlers.
 */
#include "support/gl_recorder.h"

#include <initializer_list>

#include "platform/glut.h"

namespace {
void record(const char* name, std::initializer_list<double> args = {}) {
    recordedCalls().push_back({name, args, {}, nullptr});
}
void recordHandler(const char* name, void (*handler)()) {
    recordedCalls().push_back({name, {}, {}, handler});
}
} // namespace

std::vector<glCall>& recordedCalls() {
    // Built on first use and shared by the whole process, so entries pile up until a caller clears
    // them. A new entry may move the others, so hold no reference to one across a GL call.
    static std::vector<glCall> calls;
    return calls;
}

std::vector<std::string> recordedNames() {
    std::vector<std::string> names;
    for (const glCall& call : recordedCalls())
        names.push_back(call.name);
    return names;
}

void APIENTRY glClear(GLbitfield mask) {
    // The cast is needed because braces reject an integer variable becoming a double as narrowing;
    // floats go in without one.
    record("glClear", {double(mask)});
}
void APIENTRY glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) {
    record("glClearColor", {r, g, b, a});
}
void APIENTRY glShadeModel(GLenum mode) {
    record("glShadeModel", {double(mode)});
}
void APIENTRY glViewport(GLint x, GLint y, GLsizei w, GLsizei h) {
    record("glViewport", {double(x), double(y), double(w), double(h)});
}
void APIENTRY glMatrixMode(GLenum mode) {
    record("glMatrixMode", {double(mode)});
}
void APIENTRY glLoadIdentity() {
    record("glLoadIdentity");
}
void APIENTRY glOrtho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
    record("glOrtho", {l, r, b, t, n, f});
}
void APIENTRY glBegin(GLenum mode) {
    record("glBegin", {double(mode)});
}
void APIENTRY glEnd() {
    record("glEnd");
}
void APIENTRY glVertex3f(GLfloat x, GLfloat y, GLfloat z) {
    record("glVertex3f", {x, y, z});
}
void APIENTRY glVertex3d(GLdouble x, GLdouble y, GLdouble z) {
    record("glVertex3d", {x, y, z});
}
void APIENTRY glColor3f(GLfloat r, GLfloat g, GLfloat b) {
    record("glColor3f", {r, g, b});
}

void glutInit(int* /*argc*/, char** /*argv*/) {
    record("glutInit");
}
void glutInitDisplayMode(unsigned int mode) {
    record("glutInitDisplayMode", {double(mode)});
}
void glutInitWindowSize(int w, int h) {
    record("glutInitWindowSize", {double(w), double(h)});
}
void glutInitWindowPosition(int x, int y) {
    record("glutInitWindowPosition", {double(x), double(y)});
}
int glutCreateWindow(const char* title) {
    recordedCalls().push_back({"glutCreateWindow", {}, title, nullptr});
    return 1;
}
void glutDisplayFunc(void (*f)()) {
    recordHandler("glutDisplayFunc", f);
}
void glutReshapeFunc(void (*f)(int, int)) {
    // The common type serves for storing and comparing; calling the handler needs a cast back to
    // its real signature.
    recordHandler("glutReshapeFunc", asHandler(f));
}
void glutMouseFunc(void (*f)(int, int, int, int)) {
    recordHandler("glutMouseFunc", asHandler(f));
}
void glutIdleFunc(void (*f)()) {
    recordHandler("glutIdleFunc", f);
}
void glutWindowStatusFunc(void (*f)(int)) {
    recordHandler("glutWindowStatusFunc", asHandler(f));
}
void glutPostRedisplay() {
    record("glutPostRedisplay");
}
void glutSwapBuffers() {
    record("glutSwapBuffers");
}
