// Reading body records from the planet definitions file.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "scene/planet.h"

// Why reading ended before the end of the data, and where.
struct readStop {
    std::size_t line;   // 1-based
    std::string reason; // e.g. expected a number, found "abc"
};

// A value of a record read whole that the picture shows otherwise than it is written: told,
// not changed.
struct readNote {
    std::size_t line; // 1-based, the value's
    std::string text; // e.g. a colour of 255 is above 1: colours run from 0 to 1, ...
};

struct readResult {
    std::size_t bodies = 0; // records appended
    std::optional<readStop> stop;
    std::vector<readNote> notes; // one for each kind of value, at its first record, in order
};

// The bytes that reading takes, a block at a time. Reading has its own, not the C++ streams: their
// locales are over half of the web page's program.
class byteSource {
  public:
    // Up to size of the next bytes into to; 0 at the end of the data.
    virtual std::size_t read(char* to, std::size_t size) = 0;

  protected:
    ~byteSource() = default;
};

// The bytes of a text held in memory.
class textSource final : public byteSource {
  public:
    explicit textSource(std::string text) : text(std::move(text)) {}
    std::size_t read(char* to, std::size_t size) override;

  private:
    std::string text;
    std::size_t at = 0;
};

// Appends one planet per record of six white-space separated numbers (dist, r, theta, red, green,
// blue) until a record cannot be read whole. A number is written as in C: optional sign, digits
// with an optional decimal point, optional exponent. It is rounded to the nearest float, to the
// same bits whatever the locale and the C library, and must end at white space or at the end of
// the data. A line ends at LF, CR LF or a lone CR.
readResult readPlanets(byteSource& in, std::vector<planet>& out);

// One line, without the line break, telling the user why reading of fileName stopped early.
std::string describeStop(const std::string& fileName, const readResult& result);

// One line, without the line break, telling the user of a note on a value of fileName.
std::string describeNote(const std::string& fileName, const readNote& note);

// Reads fileName into out. False when it cannot be opened or cannot be read to its end, a file
// the program does not go on with. The notes and an early stop are appended to warnings, a line
// each, each ended by a line break, and are not failures.
bool loadPlanetFile(const char* fileName, std::vector<planet>& out, std::string& warnings);
