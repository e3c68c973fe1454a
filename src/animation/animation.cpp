#include "animation/animation.h"

#include "animation/orbit.h"
#include "platform/glut.h"
#include "scene/planet.h"

namespace {

bool running = false;   // the mouse's choice, set running by startMotion
bool visible = true;    // as GLUT's window status last said
bool minimised = false; // as the window manager last said, where GLUT does not hear it

// GLUT has no call to pause the idle handler: taking it away is what lets the main loop sleep.
void updateIdle() {
    glutIdleFunc(running && visible && !minimised ? stepOrbits : nullptr);
}

} // namespace

void startMotion() {
    running = true;
    updateIdle();
}

void stepOrbits() {
    advanceOrbits(planets);
    glutPostRedisplay();
}

void mouseButton(int button, int state, int /*x*/, int /*y*/) {
    if (state != GLUT_DOWN)
        return;
    if (button == GLUT_LEFT_BUTTON)
        running = true;
    else if (button == GLUT_MIDDLE_BUTTON || button == GLUT_RIGHT_BUTTON)
        running = false;
    else
        return;
    updateIdle();
}

void windowStatus(int state) {
    visible = state != GLUT_HIDDEN && state != GLUT_FULLY_COVERED;
    updateIdle();
}

void windowMinimised(bool isMinimised) {
    minimised = isMinimised;
    updateIdle();
}
