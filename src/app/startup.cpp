#include "app/startup.h"

#include "animation/animation.h"
#include "platform/glut.h"
#include "render/frame.h"
#include "render/view.h"
#include "scene/scene.h"

void openWindow(int& argc, char** argv) {
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB);
    glutInitWindowSize(250, 250);
    glutInitWindowPosition(100, 100);
    glutCreateWindow(argv[0]);
}

void startScene() {
    initScene(); // sets GL state, so it needs the window's context

    glutDisplayFunc(displayScene);
    glutReshapeFunc(reshapeView);
    glutMouseFunc(mouseButton);
    startMotion(); // the idle handler: the bodies move from the start
    glutWindowStatusFunc(windowStatus);
}
