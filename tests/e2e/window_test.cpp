// The built program in a real X server, driven by XTest and checked on its read-back picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "e2e/map_requests.h"
#include "e2e/picture.h"
#include "e2e/program_run.h"
#include "e2e/sky_model.h"
#include "e2e/target.h"
#include "e2e/x_client.h"
#include "e2e/x_server.h"

namespace {

using namespace std::chrono_literals;

constexpr unsigned leftButton = 1, middleButton = 2, rightButton = 3;
// Far more steps than the program takes in the few seconds a test lets it run.
constexpr int maxSteps = 400000;

// This process's own Xvfb: the tests never touch a display they did not start.
std::string displayName() {
    return processServer().display();
}

// A few bodies of distinct colours: two inside the belt, one fast near the centre, two outside.
const std::vector<skyRecord> fixture = {
    {3.0f, 0.8f, 0.3f, 1, 0, 0},  {4.8f, 0.7f, 2.5f, 0, 1, 0},  {1.5f, 0.45f, 5.0f, 1, 0, 1},
    {10.0f, 1.0f, 4.0f, 0, 0, 1}, {12.5f, 1.2f, 1.0f, 1, 1, 0},
};

std::string fileText(const std::vector<skyRecord>& records) {
    std::string text;
    for (const skyRecord& r : records) {
        for (float v : r)
            text += std::to_string(v) + " ";
        text += "\n";
    }
    return text;
}

class ProgramWindow : public ::testing::Test {
  protected:
    void TearDown() override {
        if (HasFailure() && window) {
            const std::filesystem::path dir = FAILURE_DIR;
            std::filesystem::create_directories(dir);
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            writePng(x.grab(window), (dir / (std::string(info->name()) + ".png")).string());
        }
    }

    // Starts the program in a fresh directory and waits for its first drawing; command and
    // title are the tested program's unless given.
    void start(const std::string* planetsTxt, const std::vector<std::string>* command = nullptr,
               const std::string* title = nullptr) {
        if (planetsTxt)
            dir.write("planets.txt", *planetsTxt);
        if (!title)
            title = &program.title;
        run = std::make_unique<programRun>(command ? *command : program.command, dir.path(),
                                           displayName());
        window = x.waitForWindow(*title, 10s);
        ASSERT_NE(window, 0u) << "no window titled " << *title << "; the windows are:\n"
                              << x.describeWindows(DefaultRootWindow(x.display()), 2);
        ASSERT_TRUE(x.waitForDrawing(window, 10s, shown)) << "nothing drawn";
    }
    void start(const std::vector<skyRecord>& records) {
        const std::string text = fileText(records);
        start(&text);
    }

    // A press of the right button over the window, then the picture once it stands still.
    void stop(unsigned button = rightButton) {
        x.click(window, button);
        ASSERT_TRUE(x.waitForStill(window, 300ms, 10s, shown)) << "the picture keeps changing";
    }

    // The states the stopped picture shows; the test fails if there are none.
    std::vector<skyState> states(const std::vector<skyRecord>& records) {
        auto found = statesMatching(shown, viewFor(shown.width, shown.height), records, maxSteps);
        EXPECT_FALSE(found.empty())
            << "no number of steps puts every body where the picture shows it";
        return found;
    }

    void expectOnlyTheSceneLit(const std::vector<skyBody>& sky, std::size_t fileBodies) {
        const auto stray =
            unexplainedPixels(shown, viewFor(shown.width, shown.height), sky, fileBodies);
        EXPECT_TRUE(stray.empty()) << "lit where nothing should be: " << stray.front();
    }

    const programTarget& program = testedProgram();
    xClient x{displayName()};
    scratchDir dir;
    std::unique_ptr<programRun> run;
    Window window = 0;
    picture shown;
};

TEST_F(ProgramWindow, OpensOneDoubleBufferedRgbWindowOf250At100TitledWithItsPathAndClassed) {
    ASSERT_NO_FATAL_FAILURE(start(fixture));
    const windowGeometry g = x.geometry(window);
    EXPECT_EQ(g.x, program.clientX);
    EXPECT_EQ(g.y, program.clientY);
    EXPECT_EQ(g.width, 250);
    EXPECT_EQ(g.height, 250);
    EXPECT_EQ(x.title(window), program.title);
    EXPECT_EQ(x.windowClass(window), program.windowClass);
    EXPECT_TRUE(x.isDoubleBufferedRgb(program.drawsInChildWindow ? x.firstChild(window) : window));
}

// A window manager reads WM_CLASS when a window asks to be mapped, and matches the window with
// its desktop entry and rules by it then: the map request the window is shown by must carry it.
TEST_F(ProgramWindow, AWindowManagerSeesTheClassWhenTheWindowIsMapped) {
    if (!program.namesItsWindow)
        GTEST_SKIP() << program.whoNamesTheWindow;
    mapRequestLog manager(displayName());
    dir.write("planets.txt", fileText(fixture));
    run = std::make_unique<programRun>(program.command, dir.path(), displayName());
    // The program waits in glutCreateWindow until its map is granted, so it is served meanwhile.
    for (int tries = 0; tries < 200 && !window; ++tries) {
        manager.serve(50ms);
        window = x.waitForWindow(program.title, 0ms);
    }
    ASSERT_NE(window, 0u) << "no window titled " << program.title;
    manager.serve(1s); // and whatever it asks for once shown

    std::vector<std::pair<std::string, std::string>> classes;
    for (const mapRequest& request : manager.requests())
        if (request.window == window)
            classes.push_back(request.windowClass);
    ASSERT_FALSE(classes.empty()) << "the window was mapped without asking the window manager";
    EXPECT_EQ(classes.back(), program.windowClass)
        << "at the last of " << classes.size() << " map requests";
    EXPECT_TRUE(x.geometry(window).viewable);
    EXPECT_TRUE(x.waitForDrawing(window, 10s, shown)) << "nothing drawn once mapped again";
}

// argv[0] is the title, and a path holds whatever letters its folders have: window managers show
// _NET_WM_NAME (UTF-8) where they know it, WM_NAME otherwise, which is Latin-1 unless it says it
// is compound text.
TEST_F(ProgramWindow, StartedUnderANameInAnyLanguageItIsTitledWithThatName) {
    if (!program.namesItsWindow)
        GTEST_SKIP() << program.whoNamesTheWindow;
    const std::string name = "plan\xc3\xa8tes \xe2\x98\x83"; // planètes ☃, in UTF-8
    std::filesystem::create_symlink(program.command.front(), dir.path() / name);
    const std::vector<std::string> command{"./" + name};
    const std::string title = command.front();
    const std::string text = fileText(fixture);
    ASSERT_NO_FATAL_FAILURE(start(&text, &command, &title));
    using typedText = std::pair<std::string, std::string>;
    EXPECT_EQ(x.textProperty(window, "_NET_WM_NAME"), typedText("UTF8_STRING", title));
    EXPECT_EQ(x.textProperty(window, "WM_NAME"), typedText("COMPOUND_TEXT", title));
    EXPECT_EQ(x.textProperty(window, "_NET_WM_ICON_NAME").second, title);
    EXPECT_EQ(x.textProperty(window, "WM_ICON_NAME").second, title);
    EXPECT_EQ(x.windowClass(window), program.windowClass);
}

TEST_F(ProgramWindow, FirstPictureShowsEveryBodyOnItsOrbitAndNothingElse) {
    ASSERT_NO_FATAL_FAILURE(start(fixture));
    ASSERT_NO_FATAL_FAILURE(stop());
    const auto found = states(fixture);
    ASSERT_FALSE(found.empty());
    expectOnlyTheSceneLit(found[found.size() / 2].sky, fixture.size());
    EXPECT_TRUE(centrePointIsGrey(shown)) << "the centre point takes the last body's colour";
    for (const rgb& c : shown.pixels)
        ASSERT_TRUE(c.isBlack() || !near(c, {255, 255, 255})) << "white is only in the first frame";
}

// Each step turns a body by its own Kepler speed: after many steps the fast inner bodies and the
// slow outer ones must all stand where one common step count puts them.
TEST_F(ProgramWindow, AfterManyStepsEveryBodyHasMovedByItsOwnSpeed) {
    ASSERT_NO_FATAL_FAILURE(start(fixture));
    constexpr int enough = 600; // the fastest body is then 2.9 radians along, the slowest 0.12
    std::vector<skyState> found;
    for (int attempt = 0; attempt < 20; ++attempt) {
        std::this_thread::sleep_for(1s);
        ASSERT_NO_FATAL_FAILURE(stop());
        found = states(fixture);
        ASSERT_FALSE(found.empty());
        if (found.front().steps >= enough)
            break;
        x.click(window, leftButton);
    }
    ASSERT_GE(found.front().steps, enough) << "the program ran too few steps to tell";
    expectOnlyTheSceneLit(found[found.size() / 2].sky, fixture.size());
}

TEST_F(ProgramWindow, RightPressStopsTheMotionAndAReleaseAloneChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(start(fixture));
    ASSERT_NO_FATAL_FAILURE(stop(rightButton));
    EXPECT_TRUE(x.staysAs(window, shown, 600ms));

    // Press on the bare root window, where no client listens, and release over the program's
    // window: the program gets the release and nothing else.
    x.movePointer(20, 20);
    x.pressButton(leftButton);
    const windowGeometry g = x.geometry(window);
    x.movePointer(g.x + g.width / 2, g.y + g.height / 2);
    x.releaseButton(leftButton);
    EXPECT_TRUE(x.staysAs(window, shown, 600ms)) << "a left release set the motion going";
}

TEST_F(ProgramWindow, LeftPressRunsTheMotionAgainAndMiddlePressStopsIt) {
    ASSERT_NO_FATAL_FAILURE(start(fixture));
    ASSERT_NO_FATAL_FAILURE(stop(rightButton));
    const picture stopped = shown;

    x.click(window, leftButton);
    EXPECT_TRUE(x.waitForPicture(window, 5s, [&](const picture& p) { return p != stopped; }))
        << "a left press did not set the motion going";

    ASSERT_NO_FATAL_FAILURE(stop(middleButton));
    EXPECT_TRUE(x.staysAs(window, shown, 600ms));
    EXPECT_FALSE(states(fixture).empty()) << "after running again, the bodies left their orbits";
}

TEST_F(ProgramWindow, ResizedStoppedWindowKeepsTheAnglesWithTheShorterSideSpanning30) {
    ASSERT_NO_FATAL_FAILURE(start(fixture));
    ASSERT_NO_FATAL_FAILURE(stop());
    const auto found = states(fixture);
    ASSERT_FALSE(found.empty());

    for (const auto& size : {std::pair{500, 250}, std::pair{250, 500}}) {
        SCOPED_TRACE(testing::Message() << size.first << " x " << size.second);
        const skyView view = viewFor(size.first, size.second);
        x.resize(window, size.first, size.second);
        const skyState* match = nullptr;
        const bool redrawn = x.waitForPicture(window, 5s, [&](const picture& p) {
            if (p.width != size.first || p.height != size.second)
                return false;
            for (const auto& sky : found)
                if (skyMatches(p, view, sky.sky, fixture.size())) {
                    shown = p;
                    match = &sky;
                    return true;
                }
            return false;
        });
        ASSERT_TRUE(redrawn) << "the bodies are not where the stopped angles put them";
        expectOnlyTheSceneLit(match->sky, fixture.size());
    }
}

TEST_F(ProgramWindow, TwoRunsDrawTheSameScene) {
    for (int runNumber = 0; runNumber < 2; ++runNumber) {
        SCOPED_TRACE(runNumber);
        ASSERT_NO_FATAL_FAILURE(start(fixture));
        ASSERT_NO_FATAL_FAILURE(stop());
        EXPECT_FALSE(states(fixture).empty());
        run.reset();
        ASSERT_TRUE(x.waitUntilGone(window, 10s)); // so the next run's window is not taken for it
    }
}

TEST_F(ProgramWindow, MissingFileOrADirectoryInItsPlaceGivesTheMessageAndStatus1) {
    for (const bool directory : {false, true}) {
        SCOPED_TRACE(directory ? "a directory" : "no file");
        std::filesystem::remove_all(dir.path() / "planets.txt");
        if (directory)
            std::filesystem::create_directory(dir.path() / "planets.txt");
        programRun failing(program.command, dir.path(), displayName());
        EXPECT_EQ(failing.waitForExit(10s), 1);
        EXPECT_EQ(failing.standardOutput(),
                  "Unable to open the planet definitions file." + program.lineEnd);
    }
}

TEST_F(ProgramWindow, TextInsideARecordWarnsOnceAndDrawsTheBodiesBeforeIt) {
    const std::string text = "3 0.8 0.3 1 0 0\n4.8 0.7 oops 0 1 0\n12.5 1.2 1 1 1 0\n";
    ASSERT_NO_FATAL_FAILURE(start(&text));
    ASSERT_NO_FATAL_FAILURE(stop());
    EXPECT_EQ(run->standardOutput(), "");
    EXPECT_EQ(run->standardError(),
              "planets.txt:2: expected a number, found \"oops\"; reading stopped after 1 body" +
                  program.lineEnd);
    const std::vector<skyRecord> first{fixture[0]};
    const auto found = states(first);
    ASSERT_FALSE(found.empty());
    expectOnlyTheSceneLit(found[found.size() / 2].sky, first.size()); // no green, no yellow
}

// Minimising takes a window manager: openbox, on this process's Xvfb, for the test's length.
class UnderWindowManager : public ProgramWindow {
  protected:
    void SetUp() override {
        const std::string openbox = onPath("openbox");
        ASSERT_FALSE(openbox.empty()) << "openbox is not on PATH (make test installs it)";
        manager = std::make_unique<programRun>(std::vector<std::string>{openbox}, managerDir.path(),
                                               displayName());
        ASSERT_TRUE(x.waitForWindowManager(30s)) << "openbox did not start";
    }

    // Minimised for `span`: the share of one core that the program used meanwhile.
    double cpuShareWhileMinimised(std::chrono::seconds span) {
        x.minimise(window);
        EXPECT_TRUE(x.waitUntilGone(window, 5s)) << "the window manager did not minimise it";
        std::this_thread::sleep_for(200ms); // for the program to hear of it
        const double before = cpuSeconds(run->pid());
        const auto from = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(span);
        const double used = cpuSeconds(run->pid()) - before;
        return used /
               std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
    }

    // Shown again, and drawn. openbox animates the restore over the screen, and the window is
    // exposed piece by piece meanwhile, so the first pictures can be part old and part new:
    // the ones that count come after a pause.
    void restore() {
        x.restore(window);
        ASSERT_TRUE(x.waitUntilShown(window, 5s)) << "the window did not come back";
        ASSERT_TRUE(x.waitForDrawing(window, 10s, shown)) << "nothing drawn once restored";
        std::this_thread::sleep_for(500ms);
    }

    scratchDir managerDir;
    std::unique_ptr<programRun> manager;
};

// openbox matches its rules with a window when it takes the window on, by WM_CLASS.
class UnderRuleForItsClass : public UnderWindowManager {
  protected:
    void SetUp() override {
        // A rule for the program's class, as a user would write one: its window shown full
        // screen. openbox keeps its defaults for all that the file leaves out.
        std::filesystem::create_directories(managerDir.path() / ".config/openbox");
        managerDir.write(".config/openbox/rc.xml",
                         "<openbox_config xmlns=\"http://openbox.org/3.4/rc\"><applications>"
                         "<application class=\"" +
                             program.windowClass.second + "\" name=\"" + program.windowClass.first +
                             "\"><fullscreen>yes</fullscreen></application>"
                             "</applications></openbox_config>\n");
        UnderWindowManager::SetUp();
    }
};

TEST_F(UnderRuleForItsClass, TheRuleIsApplied) {
    ASSERT_NO_FATAL_FAILURE(start(fixture));
    const Screen* screen = DefaultScreenOfDisplay(x.display());
    EXPECT_TRUE(x.waitForPicture(window, 5s, [&](const picture& p) {
        return p.width == screen->width && p.height == screen->height;
    })) << "the window is not full screen";
}

TEST_F(UnderWindowManager, MinimisedWhileRunningItTakesNoCpuAndRestoredItMovesOn) {
    ASSERT_NO_FATAL_FAILURE(start(fixture));
    EXPECT_LE(cpuShareWhileMinimised(5s), 0.02);
    ASSERT_NO_FATAL_FAILURE(restore());
    // Moving, the picture changes again and again; one late redraw alone would change it once.
    picture last = x.grab(window);
    for (int change = 0; change < 3; ++change)
        ASSERT_TRUE(x.waitForPicture(window, 10s, [&](const picture& p) {
            const bool moved = p != last;
            last = p;
            return moved;
        })) << "the motion did not go on";
    EXPECT_TRUE(run->running());
}

TEST_F(UnderWindowManager, StoppedBeforeMinimisingItIsStillStoppedWhenRestored) {
    ASSERT_NO_FATAL_FAILURE(start(fixture));
    ASSERT_NO_FATAL_FAILURE(stop());
    const picture stopped = shown;
    EXPECT_LE(cpuShareWhileMinimised(1s), 0.02);
    ASSERT_NO_FATAL_FAILURE(restore());
    EXPECT_TRUE(x.waitForPicture(window, 5s, [&](const picture& p) { return p == stopped; }))
        << "restored, it shows another picture";
    EXPECT_TRUE(x.staysAs(window, stopped, 1s)) << "restoring set it moving";
}

} // namespace
