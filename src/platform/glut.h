// The one place that picks the GLUT header for the platform; it brings in GL's too.
#pragma once

#if defined(__APPLE__)
// Apple marks GL and GLUT deprecated and warns at every call.
#ifndef GL_SILENCE_DEPRECATION
#define GL_SILENCE_DEPRECATION
#endif
#include <GLUT/glut.h>
#else
#if defined(_WIN32)
// windows.h, which the header brings in, would otherwise define min and max as macros.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#endif
#include <GL/glut.h>
#endif
