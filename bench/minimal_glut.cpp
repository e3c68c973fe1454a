// The least that a freeglut program does to show a picture of the program's kinds, opening its
// window as the program does: the yardstick for the program's time to its first frame. One point,
// then one polygon, as the program's frame begins: a software driver builds its pipeline for each
// kind on its first use, and the point's costs Mesa's llvmpipe some 8 ms.
#include "platform/glut.h"

namespace {
void display() {
    glClear(GL_COLOR_BUFFER_BIT);
    glBegin(GL_POINTS);
    glVertex3f(0, 0, 0);
    glEnd();
    glColor3f(1, 1, 1);
    glBegin(GL_POLYGON);
    glVertex3d(-0.5, -0.5, 0);
    glVertex3d(0.5, -0.5, 0);
    glVertex3d(0, 0.5, 0);
    glEnd();
    glutSwapBuffers();
}
} // namespace

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB);
    glutInitWindowSize(250, 250);
    glutInitWindowPosition(100, 100);
    glutCreateWindow(argv[0]);
    glutDisplayFunc(display);
    glutMainLoop();
    return 0;
}
