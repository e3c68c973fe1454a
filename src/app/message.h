// The one line the program has for its user when it cannot go on.
#pragma once

// Writes line, and a line break, on standard output. A Windows program started from Explorer
// has no standard output, so there it is shown in a message box instead; started from a
// console, it is written to that console.
void tellUser(const char* line);
