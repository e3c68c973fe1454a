/*
 * Turns the bodies that readPlanets takes from a file into sky model records, keeping their order
 * and dropping all but six fields.
 */
#include <fstream>

#include "e2e/sky_model.h"
#include "scene/planet.h"
#include "scene/planet_file.h"

std::vector<skyRecord> recordsOfFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<planet> bodies;
    readPlanets(in, bodies);
    std::vector<skyRecord> records;
    for (const planet& p : bodies)
        records.push_back({p.dist, p.r, p.theta, p.red, p.green, p.blue});
    return records;
}
