// The program's words for its user, as the platform lets a program say them: why it cannot go on,
// or where reading stopped.
#pragma once

#include <string>

// Writes line, and a line break, on standard output, for a planets.txt the program cannot go on
// without.
void tellUser(const std::string& line);

// Writes line, and a line break, on standard error, for a planets.txt whose reading stopped
// early or whose values are drawn otherwise than written; the program goes on. line may hold
// several lines, separated by line breaks.
void warnUser(const std::string& line);

// A Windows program started from Explorer has neither stream. There, started from a console, both
// write to that console; otherwise each line is shown in a message box titled "planets", the
// first alone, once the program's window is hidden, the second before the program goes on.
