// Start-up of the scene: the bodies from planets.txt, the belt, and the GL state for the run.
#pragma once

// Needs the window's GL context. Ends the process with status 1 when planets.txt cannot be read.
void initScene();
