#include "e2e/target.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

programTarget linuxBuild() {
    const std::string binary = PLANETS_BINARY;
    // With no window manager, X puts the window where GLUT asks.
    return {{binary},         binary, 100, 100, false, "\n", {"planets", PLANETS_WM_CLASS},
            {16, 32, 48, 64}, true,   ""};
}

// scripts/wine.sh finds Wine's loader and names it here.
std::string wineLoader() {
    const char* wine = std::getenv("PLANETS_WINE");
    return wine && *wine ? wine : "wine";
}

// What Windows, and Wine in its place, do otherwise than X11 for the same program:
// - argv[0] is the program's Windows path: Wine shows the root directory as drive Z:.
// - freeglut for Windows places the outer corner of the frame at (100, 100), and the drawing
//   area lies inside the frame that Wine gives a window when no window manager runs: a border
//   of 4 pixels, and a caption of 19 below the top border.
// - Wine draws GL in an X window of its own inside the window that carries the title.
// - Standard output and error are text streams, which end a line with CR LF.
// - The window's class and title on X are Wine's: it names the class after the program's file,
//   and writes the title that the program gives Windows. Its icon is the one of the window's
//   Windows class, which freeglut loads from the program's resources: Wine hands X the large
//   and the small one that Windows shows.
// Not a difference of Windows but of Wine under X: Wine hands every process the DISPLAY of X,
// which freeglut for Windows takes for a display device of its own and warns about on standard
// error. scripts/wine.sh gives the Wine prefix a DISPLAY of "DISPLAY", Windows's name for the
// screen, as freeglut expects.
programTarget windowsBuild(const std::string& exe) {
    std::string path = std::filesystem::absolute(exe).string();
    std::replace(path.begin(), path.end(), '/', '\\');
    const std::pair<std::string, std::string> wineClass{"planets.exe", "planets.exe"};
    return {{wineLoader(), exe},
            "Z:" + path,
            100 + 4,
            100 + 4 + 19,
            true,
            "\r\n",
            wineClass,
            {32, 16},
            false,
            "Wine, not the program, maps and names the window on X11"};
}

} // namespace

const programTarget& testedProgram() {
    static const programTarget target = [] {
        const char* exe = std::getenv("PLANETS_WINDOWS_EXE");
        return exe && *exe ? windowsBuild(exe) : linuxBuild();
    }();
    return target;
}
