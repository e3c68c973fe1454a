// Where GLUT's window status reports a minimised window as hidden (Windows, the page), nothing
// more is needed.
#include "platform/window_state.h"

void followMinimised(void (*)(bool)) {}
