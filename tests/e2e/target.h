// The program that the window tests run: this build's own, or a Windows build under Wine. Every
// way in which the tests let the two differ is set out here, and nowhere else.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct programTarget {
    std::vector<std::string> command; // what to start: the program, or Wine and the program
    std::string title;                // argv[0] as the program sees it: its window's title
    // Where the window's drawing area lies after glutInitWindowPosition(100, 100).
    int clientX, clientY;
    // The GL drawing has an X window of its own inside the titled one.
    bool drawsInChildWindow;
    std::string lineEnd; // how the program's standard output and error end a line
    // The titled window's WM_CLASS, instance and class.
    std::pair<std::string, std::string> windowClass;
    // The sizes of the icon's pictures that the window's _NET_WM_ICON holds, in order.
    std::vector<unsigned long> iconSizes;
    // The program maps and names its X11 window itself; when not, whoNamesTheWindow says who.
    bool namesItsWindow;
    std::string whoNamesTheWindow;
};

// The Linux build named at compile time, unless PLANETS_WINDOWS_EXE names a Windows one: then
// that, under Wine (PLANETS_WINE, or wine on PATH), in the Wine prefix that
// WINEPREFIX names.
const programTarget& testedProgram();
