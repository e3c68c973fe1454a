// A flat planetary system: bodies from planets.txt and a belt, on circular Kepler orbits.
#include "app/startup.h"
#include "app/window_names.h"
#include "glut.h"

int main(int argc, char** argv) {
    openWindow(argc, argv);
    nameWindow(argv[0]); // before anything is drawn in it: the window is mapped afresh
    startScene();
    glutMainLoop(); // never returns: GLUT ends the process
    return 0;
}
