#include "animation/animation.h"

#include "animation/orbit.h"
#include "app/glut.h"
#include "scene/planet.h"

void stepOrbits() {
    advanceOrbits(planets);
    glutPostRedisplay();
}

void mouseButton(int button, int state, int /*x*/, int /*y*/) {
    if (state != GLUT_DOWN)
        return;
    if (button == GLUT_LEFT_BUTTON)
        glutIdleFunc(stepOrbits);
    else if (button == GLUT_MIDDLE_BUTTON || button == GLUT_RIGHT_BUTTON)
        glutIdleFunc(nullptr);
}
