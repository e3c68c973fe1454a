#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "animation/animation.h"
#include "app/startup.h"
#include "glut.h"
#include "render/frame.h"
#include "render/view.h"
#include "scene/scene.h"
#include "support/gl_recorder.h"

namespace {

// Runs each test in a directory of its own, since the program reads planets.txt from there.
class InScratchDirectory : public ::testing::Test {
  protected:
    void SetUp() override {
        home = std::filesystem::current_path();
        dir =
            std::filesystem::temp_directory_path() /
            ("planets_start_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::filesystem::current_path(dir);
        planets.clear();
        recordedCalls().clear();
    }
    void TearDown() override {
        std::filesystem::current_path(home);
        std::filesystem::remove_all(dir);
    }

    static std::string read(const std::filesystem::path& file) {
        std::ostringstream text;
        text << std::ifstream(file).rdbuf();
        return text.str();
    }

    std::filesystem::path home, dir;
};

TEST_F(InScratchDirectory, StartUpOpensTheWindowFillsTheSceneAndRegistersHandlersInOrder) {
    std::ofstream("planets.txt") << "3 0.5 0 1 0 0\n";
    char name[] = "./planets";
    char* argv[] = {name, nullptr};
    int argc = 1;
    startProgram(argc, argv);

    const std::vector<std::string> names{
        "glutInit",         "glutInitDisplayMode", "glutInitWindowSize", "glutInitWindowPosition",
        "glutCreateWindow", "glClearColor",        "glShadeModel",       "glutDisplayFunc",
        "glutReshapeFunc",  "glutMouseFunc",       "glutIdleFunc",       "glutWindowStatusFunc"};
    ASSERT_EQ(recordedNames(), names);
    const auto& calls = recordedCalls();
    EXPECT_EQ(calls[1].args, std::vector<double>{GLUT_DOUBLE | GLUT_RGB});
    EXPECT_EQ(calls[1].args, std::vector<double>{2});
    EXPECT_EQ(calls[2].args, (std::vector<double>{250, 250}));
    EXPECT_EQ(calls[3].args, (std::vector<double>{100, 100}));
    EXPECT_EQ(calls[4].text, "./planets");
    EXPECT_EQ(calls[5].args, (std::vector<double>{0, 0, 0, 0}));
    EXPECT_EQ(calls[6].args, std::vector<double>{GL_FLAT});
    EXPECT_EQ(calls[7].handler, displayScene);
    EXPECT_EQ(calls[8].handler, asHandler(reshapeView));
    EXPECT_EQ(calls[9].handler, asHandler(mouseButton));
    EXPECT_EQ(calls[10].handler, stepOrbits);
    EXPECT_EQ(calls[11].handler, asHandler(windowStatus));

    ASSERT_EQ(planets.size(), 201u); // the file's body, then the belt
    EXPECT_EQ(planets[0].dist, 3.0f);
    EXPECT_EQ(planets[0].red, 1.0f);
    EXPECT_EQ(planets[200].r, 0.1f);
}

TEST_F(InScratchDirectory, EmptyFileGivesTheBeltAlone) {
    std::ofstream("planets.txt").close();
    initScene();
    EXPECT_EQ(planets.size(), 200u);
}

// The process must end with status 1 and the message on standard output, and touch no GL state.
void expectUnreadableFileEndsTheProcess(const std::filesystem::path& out) {
    EXPECT_EXIT(
        {
            if (!std::freopen(out.c_str(), "w", stdout))
                std::_Exit(99);
            initScene();
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(1), "");
}

TEST_F(InScratchDirectory, MissingFileEndsTheProcessWithTheMessage) {
    expectUnreadableFileEndsTheProcess(dir / "stdout.txt");
    EXPECT_EQ(read(dir / "stdout.txt"), "Unable to open the planet definitions file.\n");
}

TEST_F(InScratchDirectory, DirectoryInPlaceOfTheFileEndsTheProcessWithTheMessage) {
    std::filesystem::create_directory("planets.txt");
    expectUnreadableFileEndsTheProcess(dir / "stdout.txt");
    EXPECT_EQ(read(dir / "stdout.txt"), "Unable to open the planet definitions file.\n");
}

} // namespace
