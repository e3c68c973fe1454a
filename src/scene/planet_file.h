// Reading body records from the planet definitions file.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "scene/planet.h"

// Why reading ended before the end of the data, and where.
struct readStop {
    std::size_t line;   // 1-based
    std::string reason; // e.g. expected a number, found "abc"
};

struct readResult {
    std::size_t bodies = 0; // records appended
    std::optional<readStop> stop;
};

// Appends one planet per record of six white-space separated numbers (dist, r, theta, red, green,
// blue) until a record cannot be read whole. A number is written as in C: optional sign, digits
// with an optional decimal point, optional exponent. It is rounded to the nearest float, to the
// same bits whatever the locale and the C library, and must end at white space or at the end of
// the data. A line ends at LF, CR LF or a lone CR.
readResult readPlanets(std::istream& in, std::vector<planet>& out);

// One line, without the line break, telling the user why reading of fileName stopped early.
std::string describeStop(const std::string& fileName, const readResult& result);

// Reads fileName into out. False when it cannot be opened or cannot be read to its end, a file
// the program does not go on with. An early stop is warned of on warn and is not a failure.
bool loadPlanetFile(const char* fileName, std::vector<planet>& out, std::ostream& warn);
