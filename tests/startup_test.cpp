#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "animation/animation.h"
#include "app/startup.h"
#include "platform/glut.h"
#include "render/frame.h"
#include "render/view.h"
#include "scene/scene.h"
#include "support/gl_recorder.h"

namespace {

// Runs each test in a directory of its own, since the program reads planets.txt from there.
// Where there is no fork (Windows), a death test runs the whole test again in a new process, set-up
// included, and that process must find the same directory as the test left it: so its name is
// fixed for the build tree, and the set-up only makes it; each test writes the files it needs.
class InScratchDirectory : public ::testing::Test {
  protected:
    void SetUp() override {
        home = std::filesystem::current_path();
        dir = std::filesystem::path(SCRATCH_DIR) /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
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
        text << std::ifstream(file, std::ios::binary).rdbuf(); // the bytes written, line ends too
        return text.str();
    }

    std::filesystem::path home, dir;
};

TEST_F(InScratchDirectory, StartUpOpensTheWindowFillsTheSceneAndRegistersHandlersInOrder) {
    std::ofstream("planets.txt") << "3 0.5 0 1 0 0\n";
    char name[] = "./planets";
    char* argv[] = {name, nullptr};
    int argc = 1;
    openWindow(argc, argv);
    startScene();

    const std::vector<std::string> names{
        "glutInit",         "glutInitDisplayMode", "glutInitWindowSize", "glutInitWindowPosition",
        "glutCreateWindow", "glClearColor",        "glShadeModel",       "glutDisplayFunc",
        "glutReshapeFunc",  "glutMouseFunc",       "glutIdleFunc",       "glutWindowStatusFunc"};
    ASSERT_EQ(recordedNames(), names);
    const auto& calls = recordedCalls();
    EXPECT_EQ(calls[1].args, std::vector<double>{2}); // GLUT_DOUBLE | GLUT_RGB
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

// Standard output is a text stream, whose line ends are CR LF on Windows.
#ifdef _WIN32
constexpr const char* newline = "\r\n";
#else
constexpr const char* newline = "\n";
#endif

// A file that is missing, or a directory in its place: the message on standard output, status
// 1, and no GL call on the way out. The recorder's calls are checked at exit, in the child that
// the death test runs; any call there changes the status to 2.
TEST_F(InScratchDirectory, UnreadableFileEndsTheProcessWithTheMessage) {
    for (const bool directory : {false, true}) {
        SCOPED_TRACE(directory ? "a directory" : "no file");
        std::filesystem::remove_all("planets.txt");
        if (directory)
            std::filesystem::create_directory("planets.txt");
        const std::string out = (dir / "stdout.txt").string();
        EXPECT_EXIT(
            {
                if (!std::freopen(out.c_str(), "w", stdout))
                    std::_Exit(99);
                std::atexit([] {
                    if (!recordedCalls().empty())
                        std::_Exit(2);
                });
                initScene();
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(1), "");
        EXPECT_EQ(read(out), std::string("Unable to open the planet definitions file.") + newline);
    }
}

} // namespace
