/*
 * Draws a whole frame in the back buffer, point first and bodies over it, then swaps it into view.
 */
#include "render/frame.h"

#include "platform/glut.h"
#include "render/disc.h"

void displayScene() {
    glClear(GL_COLOR_BUFFER_BIT); // the window has no depth buffer
    drawCenterPoint();
    // With no depth test, a later body covers an earlier one.
    for (const planet& body : planets)
        drawPlanet(body);
    glutSwapBuffers();
}

void drawCenterPoint() {
    glBegin(GL_POINTS);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glEnd();
}

void drawPlanet(planet body) {
    glColor3f(body.red, body.green, body.blue);
    glBegin(GL_POLYGON);
    for (const discVertex& v : discOutline(body))
        glVertex3d(v.x, v.y, v.z);
    glEnd();
}
