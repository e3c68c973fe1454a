// Off X11 the window is GLUT's alone: freeglut names it on Windows, and the page names its own.
#include "platform/window_names.h"

windowNaming::windowNaming(const char*) {}
windowNaming::~windowNaming() = default;
