// Everything before the main loop: GLUT, the window, the scene and the handlers.
#pragma once

// GLUT and the program's one window. GLUT takes its own options out of argc and argv; argv[0]
// becomes the window title.
void openWindow(int& argc, char** argv);

// The scene, in the window's GL context, and the handlers. Ends the process with status 1 when
// planets.txt cannot be read.
void startScene();
