#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "scene/planet_file.h"

namespace {

using record = std::array<float, 6>;

std::vector<record> fields(const std::vector<planet>& bodies) {
    std::vector<record> out;
    for (const planet& p : bodies)
        out.push_back({p.dist, p.r, p.theta, p.red, p.green, p.blue});
    return out;
}

struct readCase {
    const char* name;
    std::string text;
    std::vector<record> bodies;
    std::size_t stopLine; // 0: read to the end without a stop
    const char* reason;
};

const record one{1, 2, 3, 0.25f, 0.5f, 0.75f};
const record two{4, 5, 6, 1, 0, 1};

TEST(ReadPlanets, FileLayouts) {
    const readCase cases[] = {
        {"empty file", "", {}, 0, ""},
        {"white space only", " \n\t\r\n ", {}, 0, ""},
        {"one record and a line break", "1 2 3 0.25 0.5 0.75\n", {one}, 0, ""},
        {"no final line break", "1 2 3 0.25 0.5 0.75", {one}, 0, ""},
        {"split over three lines", "1 2\n3 0.25\n\n0.5 0.75\n", {one}, 0, ""},
        {"two records on a line", "1 2 3 0.25 0.5 0.75 4 5 6 1 0 1\n", {one, two}, 0, ""},
        {"tabs and CRLF", "1\t2\t3\t0.25\t0.5\t0.75\r\n4 5 6 1 0 1\r\n", {one, two}, 0, ""},
        {"number forms", "+1 2. 3e0 .25 5E-1 7.5e-1\n", {one}, 0, ""},
        {"short last record",
         "1 2 3 0.25 0.5 0.75\n\n4 5\n6\n",
         {one},
         3,
         "the file ends inside a record (3 of its 6 numbers)"},
        {"text inside a record",
         "1 2 3 0.25 0.5 0.75\n4 5 six 1 0 1\n4 5 6 1 0 1\n",
         {one},
         2,
         "expected a number, found \"six\""},
        {"text in the first record",
         "dist 1 2 3 4 5 6\n",
         {},
         1,
         "expected a number, found \"dist\""},
        {"two numbers run together",
         "1 2 3 0.25 0.5 0.75\n1.5.3 2 3 4 5 6\n",
         {one},
         2,
         "expected a number, found \"1.5.3\""},
        {"comma as decimal separator",
         "1 2 3 0,25 0,5 0,75\n",
         {},
         1,
         "expected a number, found \"0,25\""},
        {"a lone sign", "1 2 3 - 0.5 0.75\n", {}, 1, "expected a number, found \"-\""},
        {"exponent without digits",
         "1 2 3 1e 0.5 0.75\n",
         {},
         1,
         "expected a number, found \"1e\""},
    };
    for (const readCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.text);
        std::vector<planet> out;
        const readResult result = readPlanets(in, out);
        EXPECT_EQ(fields(out), c.bodies);
        EXPECT_EQ(result.bodies, c.bodies.size());
        EXPECT_FALSE(result.readError);
        ASSERT_EQ(result.stop.has_value(), c.stopLine != 0);
        if (result.stop) {
            EXPECT_EQ(result.stop->line, c.stopLine);
            EXPECT_EQ(result.stop->reason, c.reason);
        }
    }
}

TEST(ReadPlanets, AppendsAfterWhatTheListHolds) {
    std::vector<planet> out{planet(9, 9, 9, 9, 9, 9)};
    std::istringstream in("1 2 3 0.25 0.5 0.75\n");
    readPlanets(in, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].dist, 9.0f);
    EXPECT_EQ(out[1].dist, 1.0f);
}

// A locale that writes one and a half as "1,5".
struct commaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(ReadPlanets, ReadsPointDecimalsWhateverTheLocale) {
    const std::locale comma(std::locale::classic(), new commaDecimal);
    const std::locale previous = std::locale::global(comma);
    std::istringstream in("1.5 2 3 0.25 0.5 0.75\n");
    in.imbue(comma);
    std::vector<planet> out;
    const readResult result = readPlanets(in, out);
    std::locale::global(previous);
    ASSERT_EQ(out.size(), 1u) << result.stop.value_or(readStop{0, ""}).reason;
    EXPECT_EQ(out[0].dist, 1.5f);
}

TEST(DescribeStop, NamesFileLineCauseAndCount) {
    std::istringstream in("1 2 3 0.25 0.5 0.75\n4 5 six 1 0 1\n");
    std::vector<planet> out;
    EXPECT_EQ(describeStop("planets.txt", readPlanets(in, out)),
              "planets.txt:2: expected a number, found \"six\"; reading stopped after 1 body");

    std::istringstream binary("1 2 \x01\xff\"x\\ 4 5 6");
    out.clear();
    EXPECT_EQ(describeStop("planets.txt", readPlanets(binary, out)),
              "planets.txt:1: expected a number, found \"\\x01\\xff\\\"x\\\\\"; "
              "reading stopped after 0 bodies");

    std::istringstream clean("1 2 3 4 5 6\n");
    EXPECT_EQ(describeStop("planets.txt", readPlanets(clean, out)), "");
}

class LoadPlanetFile : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("planets_load_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(LoadPlanetFile, MissingFileFailsAndLeavesTheListAlone) {
    std::vector<planet> out;
    std::ostringstream warn;
    EXPECT_FALSE(loadPlanetFile((dir / "planets.txt").c_str(), out, warn));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(warn.str(), "");
}

TEST_F(LoadPlanetFile, DirectoryIsNotAnEmptyFile) {
    std::filesystem::create_directory(dir / "planets.txt");
    std::vector<planet> out;
    std::ostringstream warn;
    EXPECT_FALSE(loadPlanetFile((dir / "planets.txt").c_str(), out, warn));
    EXPECT_TRUE(out.empty());
}

TEST_F(LoadPlanetFile, WarnsOnceOfAnEarlyStopAndKeepsWhatWasRead) {
    const std::filesystem::path file = dir / "planets.txt";
    std::ofstream(file) << "1 2 3 0.25 0.5 0.75\n4 5 6 1 0\n";
    std::vector<planet> out;
    std::ostringstream warn;
    EXPECT_TRUE(loadPlanetFile(file.c_str(), out, warn));
    EXPECT_EQ(out.size(), 1u);
    EXPECT_EQ(warn.str(), file.string() + ":2: the file ends inside a record (5 of its 6 numbers); "
                                          "reading stopped after 1 body\n");
}

} // namespace
