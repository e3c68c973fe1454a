/*
 * Refits GL's viewport and projection together whenever the window's size changes.
 */
#include "render/view.h"

#include "platform/glut.h"
#include "render/projection.h"

void reshapeView(int width, int height) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    // glOrtho multiplies the current matrix: without this reset, successive resizes would
    // compound.
    glLoadIdentity();
    const viewBox box = orthoBox(width, height);
    glOrtho(box.left, box.right, box.bottom, box.top, -1.0, 1.0);
    // Drawing applies no transformation: vertices are world coordinates.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}
