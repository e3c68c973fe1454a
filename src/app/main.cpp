// A flat planetary system: bodies from planets.txt and a belt, on circular Kepler orbits.
#include "animation/animation.h"
#include "app/startup.h"
#include "platform/glut.h"
#include "platform/window_names.h"
#include "platform/window_state.h"

int main(int argc, char** argv) {
    {
        const windowNaming naming(argv[0]); // the window is named as GLUT maps it
        openWindow(argc, argv);
    }
    startScene();
    followMinimised(windowMinimised); // where GLUT's window status does not tell it
    glutMainLoop();                   // never returns: GLUT ends the process
    return 0;
}
