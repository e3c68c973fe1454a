#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <locale>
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
        {"vertical tab and form feed", "1\v2\f3 0.25 0.5 0.75\f", {one}, 0, ""},
        {"short last record",
         "1 2 3 0.25 0.5 0.75\n\n4 5\n6\n",
         {one},
         3,
         "the file ends inside a record (3 of its 6 numbers)"},
        // The line named is the one where the record starts, not where it breaks off.
        {"short last record starting on a line of its own",
         "1 2 3 0.25 0.5 0.75\n4\n5 6\n",
         {one},
         2,
         "the file ends inside a record (3 of its 6 numbers)"},
        {"a lone number after the last record",
         "1 2 3 0.25 0.5 0.75\n\n7\n",
         {one},
         3,
         "the file ends inside a record (1 of its 6 numbers)"},
        {"text inside a record",
         "1 2 3 0.25 0.5 0.75\n4 5 six 1 0 1\n4 5 6 1 0 1\n",
         {one},
         2,
         "expected a number, found \"six\""},
        // The warning names the bad word's own line, not the line its record starts on.
        {"text on a later line of its record",
         "1 2 3 0.25 0.5 0.75\n4 5\n6 1\nnought 1\n",
         {one},
         4,
         "expected a number, found \"nought\""},
        {"text in the first record",
         "dist 1 2 3 4 5 6\n",
         {},
         1,
         "expected a number, found \"dist\""},
        // Line numbers count LF, CR LF once, and a lone CR (old Mac files) as line ends.
        {"CR LF ends one line",
         "1 2 3 0.25 0.5 0.75\r\n\r\n4 5\r\n",
         {one},
         3,
         "the file ends inside a record (2 of its 6 numbers)"},
        {"CR LF LF is two line ends",
         "1 2 3 0.25 0.5 0.75\r\n\n4 five",
         {one},
         3,
         "expected a number, found \"five\""},
        {"a lone CR ends a line",
         "1 2 3 0.25 0.5 0.75\r4 5",
         {one},
         2,
         "the file ends inside a record (2 of its 6 numbers)"},
        {"LF CR is two line ends",
         "1 2 3 0.25 0.5 0.75\n\r4 five",
         {one},
         3,
         "expected a number, found \"five\""},
    };
    for (const readCase& c : cases) {
        SCOPED_TRACE(c.name);
        textSource in(c.text);
        std::vector<planet> out;
        const readResult result = readPlanets(in, out);
        EXPECT_EQ(fields(out), c.bodies);
        EXPECT_EQ(result.bodies, c.bodies.size());
        EXPECT_EQ(result.stop.has_value(), c.stopLine != 0);
        if (result.stop) {
            EXPECT_EQ(result.stop->line, c.stopLine);
            EXPECT_EQ(result.stop->reason, c.reason);
        }
    }
}

std::uint32_t bitsOf(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Every word that reading may meet, and what it is read as. The bits of each number were worked
// out apart from this code, exactly (Python's fractions), with ties going to the even float.
TEST(ReadPlanets, EachWordIsANumberToTheBitOrNot) {
    enum outcome { number, notANumber, beyondRange, tooLong };
    const std::string halfwayDenormal = // 1.5 times the smallest denormal, 2^-149
        "2101947696487225606385594374934874196920392912814773657635602425834686624028790902229957"
        "282543182373046875e-150";
    const struct {
        std::string word;
        outcome result;
        std::uint32_t bits;
    } cases[] = {
        {"1", number, 0x3f800000},
        {"+1", number, 0x3f800000},
        {"-2.5", number, 0xc0200000},
        {".5", number, 0x3f000000},
        {"+.5", number, 0x3f000000},
        {"-.5", number, 0xbf000000},
        {"5.", number, 0x40a00000},
        {"3e0", number, 0x40400000},
        {"1e-3", number, 0x3a83126f},
        {"5E-1", number, 0x3f000000},
        {"+2.25", number, 0x40100000},
        {"-3.5e-1", number, 0xbeb33333},
        {"0.1000000000000000055511151231257827", number, 0x3dcccccd},
        {"-0", number, 0x80000000},
        // Below the normal range: denormals, and zero when even those are too large.
        {"1e-40", number, 0x000116c2},
        {"1.1754942e-38", number, 0x007fffff},
        {"1.17549435e-38", number, 0x00800000},
        {"1e-50", number, 0x00000000},
        {"-1e-50", number, 0x80000000},
        {"7.0064923216240854e-46", number, 0x00000001}, // just above half the smallest denormal
        {halfwayDenormal, number, 0x00000002},          // a tie: to the even one, up
        {"1e-99999999999999999999", number, 0x00000000},
        // Ties between normal floats go to the even one: down from 1 + 2^-24, up from
        // 1 + 3 x 2^-24.
        {"1.000000059604644775390625", number, 0x3f800000},
        {"1.000000178813934326171875", number, 0x3f800002},
        // The first tie, and a 1 in the thousandth digit: just above it, so up.
        {"1.000000059604644775390625" + std::string(974, '0') + "1", number, 0x3f800001},
        {std::string(1018, '1') + "e-1017", number, 0x3f8e38e4}, // 1,024 characters
        // The largest float, the largest decimal still read as it, and the first that is not:
        // halfway to 2^128, where the even neighbour is infinity.
        {"340282346638528859811704183484516925440", number, 0x7f7fffff},
        {"340282356779733661637539395458142568447", number, 0x7f7fffff},
        {"340282356779733661637539395458142568448", beyondRange, 0},
        {"1e39", beyondRange, 0},
        {"-1e39", beyondRange, 0},
        {"1e99999999999999999999", beyondRange, 0},
        // Words that C's strtof, or fast_float, would read (in part) but that are not numbers.
        {"inf", notANumber, 0},
        {"-infinity", notANumber, 0},
        {"nan", notANumber, 0},
        {"0x1p3", notANumber, 0},
        {"1.5.3", notANumber, 0},
        {"1,5", notANumber, 0},
        {"-", notANumber, 0},
        {"+", notANumber, 0},
        {".", notANumber, 0},
        {"+-1", notANumber, 0},
        {"--1", notANumber, 0},
        {"e5", notANumber, 0},
        {"1e", notANumber, 0},
        {"1e+", notANumber, 0},
        {"1e5.5", notANumber, 0},
        {"1f", notANumber, 0},
        {std::string(1025, '7'), tooLong, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word.substr(0, 48));
        textSource in(c.word + " 2 3 4 5 6");
        std::vector<planet> out;
        const readResult result = readPlanets(in, out);
        if (c.result == number) {
            EXPECT_EQ(out.size(), 1u) << result.stop.value_or(readStop{0, ""}).reason;
            if (!out.empty()) {
                EXPECT_EQ(bitsOf(out[0].dist), c.bits) << std::hex << bitsOf(out[0].dist);
            }
            continue;
        }
        EXPECT_TRUE(out.empty());
        EXPECT_TRUE(result.stop.has_value());
        if (!result.stop)
            continue;
        // The warning shows a long word's first 32 characters.
        const std::string found = c.word.size() > 32 ? c.word.substr(0, 32) + "..." : c.word;
        const char* what = c.result == beyondRange ? "a number beyond the float range"
                           : c.result == tooLong   ? "a word too long to be read as a number"
                                                   : "expected a number";
        EXPECT_EQ(result.stop->reason, std::string(what) + ", found \"" + found + "\"");
    }
}

TEST(ReadPlanets, AppendsAfterWhatTheListHolds) {
    std::vector<planet> out{planet(9, 9, 9, 9, 9, 9)};
    textSource in("1 2 3 0.25 0.5 0.75\n");
    readPlanets(in, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].dist, 9.0f);
    EXPECT_EQ(out[1].dist, 1.0f);
}

// A locale that writes one and a half as "1,5".
struct commaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(ReadPlanets, ReadsPointDecimalsWhateverTheGlobalLocale) {
    const std::locale comma(std::locale::classic(), new commaDecimal);
    const std::locale previous = std::locale::global(comma);
    // A sign, an exponent and many digits too: no form may be left to a locale's reading.
    textSource in("1.5 +2.25 -3.5e-1 0.1000000000000000055511151231257827 .5 5.\n");
    std::vector<planet> out;
    const readResult result = readPlanets(in, out);
    std::locale::global(previous);
    ASSERT_EQ(fields(out), (std::vector<record>{{1.5f, 2.25f, -0.35f, 0.1f, 0.5f, 5.0f}}))
        << result.stop.value_or(readStop{0, ""}).reason;
}

// The C library's numbers follow the C locale: in one whose decimal point is a comma, "1,5" is a
// number to strtof and "1.5" is not. The file's reading must not change with it.
TEST(ReadPlanets, ReadsPointDecimalsWhateverTheCLocale) {
    // On glibc the build makes de_DE.UTF-8 and points LOCPATH at it; Windows has its own.
    const bool required = std::getenv("LOCPATH") != nullptr;
    const char* name = required ? "de_DE.UTF-8" : "German_Germany.1252";
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, name)) {
        ASSERT_FALSE(required) << "the build's comma locale cannot be set";
        GTEST_SKIP() << "no locale with a comma decimal point here";
    }
    const bool commaLocale = *std::localeconv()->decimal_point == ',';
    textSource in("1.5 +2.25 -3.5e-1 .5 5 6 1,5 5 6 7 8 9\n");
    std::vector<planet> out;
    const readResult result = readPlanets(in, out);
    std::setlocale(LC_ALL, saved.c_str());
    ASSERT_TRUE(commaLocale);
    EXPECT_EQ(fields(out), (std::vector<record>{{1.5f, 2.25f, -0.35f, 0.5f, 5, 6}}));
    ASSERT_TRUE(result.stop.has_value());
    EXPECT_EQ(result.stop->reason, "expected a number, found \"1,5\"");
}

TEST(DescribeStop, NamesFileLineCauseAndCount) {
    textSource in("1 2 3 0.25 0.5 0.75\n4 5 six 1 0 1\n");
    std::vector<planet> out;
    EXPECT_EQ(describeStop("planets.txt", readPlanets(in, out)),
              "planets.txt:2: expected a number, found \"six\"; reading stopped after 1 body");

    textSource binary("1 2 \x01\xff\"x\\ 4 5 6");
    out.clear();
    EXPECT_EQ(describeStop("planets.txt", readPlanets(binary, out)),
              "planets.txt:1: expected a number, found \"\\x01\\xff\\\"x\\\\\"; "
              "reading stopped after 0 bodies");

    // Pasted typography, named in words.
    textSource pasted("1 \u22124 3 1 1 1\n");
    out.clear();
    EXPECT_EQ(describeStop("planets.txt", readPlanets(pasted, out)),
              "planets.txt:1: expected a number, found \"\u22124\": \u2212 (U+2212, a minus sign) "
              "is not \"-\"; reading stopped after 0 bodies");

    textSource clean("1 2 3 4 5 6\n");
    EXPECT_EQ(describeStop("planets.txt", readPlanets(clean, out)), "");
}

// Values that the picture shows otherwise than written: told, once for each kind, at the value's
// line, and only for records read whole; the bodies are read as written.
TEST(ReadNotes, TellEachKindOfOddValueOnceAndChangeNothing) {
    const std::string colour =
        "a colour of 255 is above 1: colours run from 0 to 1, so it is drawn as 1";
    const std::string negative = "a disc radius of -2 is below 0: the disc is drawn as its size, 2";
    const std::string huge = "a disc radius of 1e6 is larger than the whole picture, whose "
                             "shorter side shows -15 to 15";
    const struct {
        const char* name;
        std::string text;
        std::vector<readNote> notes;
    } cases[] = {
        {"paint program colours", "1 0.5 2\n255 128 0\n", {{2, colour}}},
        {"every kind, each at its first record",
         "1 -2 3 1 0 0\n2 0.5 1 255 128 0\n3 1e6 1 0 0 0\n4 -3 1 300 0 0\n",
         {{1, negative}, {2, colour}, {3, huge}}},
        {"a huge negative radius is both",
         "1 -1e6 3 1 0 0\n",
         {{1, "a disc radius of -1e6 is below 0: the disc is drawn as its size, 1e6"},
          {1, "a disc radius of -1e6 is larger than the whole picture, whose shorter side shows "
              "-15 to 15"}}},
        {"the edges are not odd: 1, 0, -0 and 30", "1 30 3 1 1 1\n1 0 3 0 0 0\n1 -0 3 1 1 1\n", {}},
        {"a record cut short adds no note", "1 0.5 3 1 0 0\n2 -2 1 255\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        textSource in(c.text);
        std::vector<planet> out;
        const readResult result = readPlanets(in, out);
        ASSERT_EQ(result.notes.size(), c.notes.size());
        for (std::size_t i = 0; i < c.notes.size(); ++i) {
            EXPECT_EQ(result.notes[i].line, c.notes[i].line);
            EXPECT_EQ(result.notes[i].text, c.notes[i].text);
        }
    }
    textSource in("1 -2 3 255 128 0\n");
    std::vector<planet> out;
    readPlanets(in, out);
    EXPECT_EQ(fields(out), (std::vector<record>{{1, -2, 3, 255, 128, 0}}));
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

// A directory opens on some systems, but reading it fails: not an empty file.
TEST_F(LoadPlanetFile, MissingFileOrADirectoryFails) {
    for (const bool directory : {false, true}) {
        SCOPED_TRACE(directory ? "a directory" : "no file");
        std::filesystem::remove_all(dir / "planets.txt");
        if (directory)
            std::filesystem::create_directory(dir / "planets.txt");
        std::vector<planet> out;
        std::string warn;
        EXPECT_FALSE(loadPlanetFile((dir / "planets.txt").string().c_str(), out, warn));
        EXPECT_EQ(warn, "");
    }
}

TEST_F(LoadPlanetFile, WarnsOnceOfAnEarlyStopAndKeepsWhatWasRead) {
    const std::filesystem::path file = dir / "planets.txt";
    std::ofstream(file) << "1 2 3 0.25 0.5 0.75\n4 5 6 1 0\n";
    std::vector<planet> out;
    std::string warn;
    EXPECT_TRUE(loadPlanetFile(file.string().c_str(), out, warn));
    EXPECT_EQ(out.size(), 1u);
    EXPECT_EQ(warn, file.string() + ":2: the file ends inside a record (5 of its 6 numbers); "
                                    "reading stopped after 1 body\n");
}

TEST_F(LoadPlanetFile, WarnsOfTheNotesBeforeTheStopAndGoesOn) {
    const std::filesystem::path file = dir / "planets.txt";
    std::ofstream(file) << "1 2 3 255 0.5 0.75\n4 -5 6 1 0 1\n7 8 oops\n";
    std::vector<planet> out;
    std::string warn;
    EXPECT_TRUE(loadPlanetFile(file.string().c_str(), out, warn));
    EXPECT_EQ(out.size(), 2u);
    const std::string name = file.string();
    EXPECT_EQ(warn, name +
                        ":1: a colour of 255 is above 1: colours run from 0 to 1, so it "
                        "is drawn as 1\n" +
                        name +
                        ":2: a disc radius of -5 is below 0: the disc is drawn as its "
                        "size, 5\n" +
                        name +
                        ":3: expected a number, found \"oops\"; reading stopped "
                        "after 2 bodies\n");
}

// The file is read 64 KiB at a time: a CR LF split between two reads still ends one line.
TEST_F(LoadPlanetFile, CrLfAcrossTwoReadsEndsOneLine) {
    const std::filesystem::path file = dir / "planets.txt";
    std::string text = "1 2 3 0.25 0.5 0.75";
    text.resize((1 << 16) - 1, ' ');
    text += "\r\n4 5\r\n";
    std::ofstream(file, std::ios::binary) << text;
    std::vector<planet> out;
    std::string warn;
    EXPECT_TRUE(loadPlanetFile(file.string().c_str(), out, warn));
    EXPECT_EQ(fields(out), std::vector<record>{one});
    EXPECT_EQ(warn, file.string() + ":2: the file ends inside a record (2 of its 6 numbers); "
                                    "reading stopped after 1 body\n");
}

// Bytes are bytes on every system: Windows's runtime would end a text-mode read at a Ctrl-Z, and
// hand CR LF over as LF.
TEST_F(LoadPlanetFile, ReadsTheFileAsBytesOnEverySystem) {
    const std::filesystem::path file = dir / "planets.txt";
    std::ofstream(file, std::ios::binary) << "1 2 3 0.25 0.5 0.75\r\n\x1a\r\n4 5 6 1 0 1\r\n";
    std::vector<planet> out;
    std::string warn;
    EXPECT_TRUE(loadPlanetFile(file.string().c_str(), out, warn));
    EXPECT_EQ(fields(out), std::vector<record>{one});
    EXPECT_EQ(warn, file.string() + ":2: expected a number, found \"\\x1a\"; "
                                    "reading stopped after 1 body\n");
}

} // namespace
