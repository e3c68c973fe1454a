// Fitting the viewport and projection to the window.
#pragma once

// GLUT reshape handler: the shorter side spans -viewHalfSize..viewHalfSize, undistorted.
void reshapeView(int width, int height);
