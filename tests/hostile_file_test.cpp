// Files no one should write: each must load what is valid before the fault, warn once, and
// never crash, hang or take memory beyond the valid data.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#if __has_include(<sys/resource.h>)
#include <sys/resource.h>
#define PLANETS_PEAK_MEMORY 1
#endif

#include "scene/planet_file.h"

namespace {

struct hostileCase {
    const char* name;
    std::string text;
    std::size_t bodies;
    std::string reason; // "" when the whole file is read
};

TEST(HostileFile, LoadsWhatIsValidAndWarnsOfTheRest) {
    using namespace std::string_literals;
    const hostileCase cases[] = {
        {"binary garbage",
         "\x7f"
         "ELF\x02\x01\x01\0\0\0"s,
         0, "expected a number, found \"\\x7fELF\\x02\\x01\\x01\\x00\\x00\\x00\""},
        {"NUL inside a number", "1 2 3 4 5 6\n1 2\0.5 3 4 5 6\n"s, 1,
         "expected a number, found \"2\\x00.5\""},
        {"byte order mark",
         "\xef\xbb\xbf"
         "1 2 3 4 5 6\n",
         1, ""},
        {"byte order mark on a line of its own", "\xef\xbb\xbf\r\n1 2 3 4 5 6\r\n", 1, ""},
        {"byte order mark after white space",
         " \xef\xbb\xbf"
         "1 2 3 4 5 6",
         0,
         "expected a number, found \"\\xef\\xbb\\xbf1\": U+FEFF, a byte order mark, is "
         "taken only at the very start of the file"},
        {"byte order mark later on",
         "1 2 3 4 5 6 \xef\xbb\xbf"
         "1 2 3 4 5 6",
         1,
         "expected a number, found \"\\xef\\xbb\\xbf1\": U+FEFF, a byte order mark, is "
         "taken only at the very start of the file"},
    };
    for (const hostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        textSource in(c.text);
        std::vector<planet> bodies;
        const readResult result = readPlanets(in, bodies);
        EXPECT_EQ(bodies.size(), c.bodies);
        EXPECT_EQ(result.stop ? result.stop->reason : "", c.reason);
        for (const planet& p : bodies)
            for (float v : {p.dist, p.r, p.theta, p.red, p.green, p.blue, p.getSpeed()})
                EXPECT_TRUE(std::isfinite(v));
    }
}

// Peak resident memory of this process so far, in bytes; 0 where the system does not tell.
long peakMemory() {
#ifdef PLANETS_PEAK_MEMORY
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
#ifdef __APPLE__
    return usage.ru_maxrss; // bytes on macOS
#else
    return usage.ru_maxrss * 1024L; // kilobytes on Linux and the BSDs
#endif
#else
    return 0;
#endif
}

class LargeFile : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        file =
            std::filesystem::temp_directory_path() /
            ("planets_large_" + std::string(test->name()) + "_" +
             std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + ".txt");
    }
    void TearDown() override { std::filesystem::remove(file); }

    // Loads the file, within the given time, and returns the bodies read.
    std::size_t load(std::chrono::seconds limit, std::string& warning) {
        std::vector<planet> bodies;
        std::string warn;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(loadPlanetFile(file.string().c_str(), bodies, warn));
        EXPECT_LT(std::chrono::steady_clock::now() - start, limit);
        warning = warn;
        return bodies.size();
    }

    std::filesystem::path file;
};

TEST_F(LargeFile, HundredMegabytesOfRecordsLoadInMemoryInProportion) {
    const std::string record = "7.25 0.5 1.5 0.25 0.5 0.75\n";
    const std::size_t records = 100'000'000 / record.size();
    {
        std::ofstream out(file);
        for (std::size_t i = 0; i < records; ++i)
            out << record;
    }
    const long before = peakMemory();
    std::string warning;
    EXPECT_EQ(load(std::chrono::seconds(30), warning), records);
    EXPECT_EQ(warning, "");
    // A growing vector holds at most twice its bodies, three times while it moves them.
    // AddressSanitizer's allocator keeps freed blocks, so only a plain build can tell.
#ifndef __SANITIZE_ADDRESS__
    const long bound = 3 * static_cast<long>(records * sizeof(planet)) + (32L << 20);
    EXPECT_LT(peakMemory() - before, bound);
#else
    static_cast<void>(before);
#endif
}

TEST_F(LargeFile, OneHugeWordTakesNoMemory) {
    {
        std::ofstream out(file);
        out << "1 2 ";
        const std::string chunk(1 << 20, '5');
        for (int i = 0; i < 100; ++i)
            out << chunk;
    }
    const long before = peakMemory();
    std::string warning;
    EXPECT_EQ(load(std::chrono::seconds(10), warning), 0u);
    EXPECT_NE(warning.find("a word too long to be read as a number"), std::string::npos);
    EXPECT_LT(peakMemory() - before, 16L << 20);
}

TEST_F(LargeFile, OneVeryLongLineOfRecords) {
    const std::size_t records = 500'000;
    {
        std::ofstream out(file);
        for (std::size_t i = 0; i < records; ++i)
            out << "3 0.5 1 1 0 0 ";
    }
    std::string warning;
    EXPECT_EQ(load(std::chrono::seconds(10), warning), records);
    EXPECT_EQ(warning, "");
}

} // namespace
