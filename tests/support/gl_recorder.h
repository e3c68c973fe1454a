// A stand-in for the GL and GLUT functions the program calls: each call is recorded, nothing drawn.
#pragma once

#include <string>
#include <vector>

struct glCall {
    std::string name;
    std::vector<double> args;
    std::string text;            // glutCreateWindow's title
    void (*handler)() = nullptr; // the function a glut*Func was given, cast to one type
};

std::vector<glCall>& recordedCalls();

// Names of the recorded calls, in order.
std::vector<std::string> recordedNames();

template <typename Function> void (*asHandler(Function* f))() {
    return reinterpret_cast<void (*)()>(f);
}
