// A flat planetary system: bodies from planets.txt and a belt, on circular Kepler orbits.
#include "app/startup.h"
#include "platform/glut.h"
#include "platform/window_names.h"

int main(int argc, char** argv) {
    {
        const windowNaming naming(argv[0]); // the window is named as GLUT maps it
        openWindow(argc, argv);
    }
    startScene();
    glutMainLoop(); // never returns: GLUT ends the process
    return 0;
}
