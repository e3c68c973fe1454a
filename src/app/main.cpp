// A flat planetary system: bodies from planets.txt and a belt, on circular Kepler orbits.
#include "app/startup.h"
#include "app/window_class.h"
#include "glut.h"

int main(int argc, char** argv) {
    startProgram(argc, argv);
    nameWindowClass(); // before the main loop shows the window to a window manager
    glutMainLoop();    // never returns: GLUT ends the process
    return 0;
}
