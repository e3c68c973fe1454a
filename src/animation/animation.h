// The GLUT handlers that move the bodies and start and stop that motion.
#pragma once

// The motion's state at start-up: running, with stepOrbits installed as GLUT's idle handler.
void startMotion();

// GLUT idle handler: one orbit step of every body, then a redraw.
void stepOrbits();

// GLUT mouse handler: a left press runs the motion, a middle or right press stops it; releases,
// other buttons and the pointer position are ignored.
void mouseButton(int button, int state, int x, int y);

// GLUT window status handler: while the window cannot be seen (hidden, minimised, on another
// workspace or fully covered) no steps are taken, so the program sleeps in GLUT's event wait;
// once it can be seen again the motion is as the mouse last left it.
void windowStatus(int state);

// The window manager's word that the window is minimised (true) or shown again (false), for
// managers that minimise a window without GLUT reporting it hidden: while it is minimised no
// steps are taken either, whatever GLUT's window status says.
void windowMinimised(bool minimised);
