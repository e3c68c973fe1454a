// Everything before the main loop: GLUT, the window, the scene and the handlers.
#pragma once

// GLUT takes its own options out of argc and argv; argv[0] becomes the window title.
void startProgram(int& argc, char** argv);
