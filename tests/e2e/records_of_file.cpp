/*
 * Loads the file through loadPlanetFile and packs each body, in the order loaded, into the six
 * floats that skyFrom later reads by index.
 */
#include <string>

#include "e2e/sky_model.h"
#include "scene/planet.h"
#include "scene/planet_file.h"

std::vector<skyRecord> recordsOfFile(const std::filesystem::path& file) {
    std::vector<planet> bodies;
    std::string warnings; // the program's to tell, not the test's
    loadPlanetFile(file.string().c_str(), bodies, warnings);
    std::vector<skyRecord> records;
    for (const planet& p : bodies)
        records.push_back({p.dist, p.r, p.theta, p.red, p.green, p.blue});
    return records;
}
