// A flat planetary system: bodies from planets.txt and a belt, on circular Kepler orbits.
#include "app/startup.h"
#include "glut.h"

int main(int argc, char** argv) {
    startProgram(argc, argv);
    glutMainLoop(); // never returns: GLUT ends the process
    return 0;
}
